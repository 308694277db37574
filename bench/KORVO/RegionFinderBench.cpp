// The paint page's region finder on a 2048 x 1536 line drawing (a generated one, scaled up pixel
// for pixel): the area around the figure first, then every region, in reading order, as taps on
// each would find them. Against a plain fill of one pixel at a time (a std::deque of pixels, the
// same pixel tests), run on the same seeds: the region tables and the working pixels must come
// out identical byte for byte, and the span fill at least ten times faster.
// Set-up (the table and the closed-pixel mask) is outside the timed part of both. Needs no GL
// context. Run in a Release build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "KORVO/KORVO_FloodFill.h"
#include "engine/render/Image.h"

namespace {

constexpr int WIDTH = 2048, HEIGHT = 1536;

// The generated drawing, scaled up by nearest neighbour (lines stay lines, nothing is blurred).
const engine::Image& drawing() {
    static const engine::Image picture = [] {
        std::unique_ptr<engine::Image> source =
            engine::Image::load(std::string(OSSAVALE_BINARY_DIR) + "/assets/3_dc.png");
        engine::Image scaled(WIDTH, HEIGHT);
        if (!source) return scaled;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                scaled.setPixel(x, y, source->pixel(x * source->width() / WIDTH, y * source->height() / HEIGHT));
        return scaled;
    }();
    return picture;
}

// The seeds (bottom-up points at pixel centres): (1, 1), then every pixel that a pass in reading
// order finds outside all regions so far.
const std::vector<engine::Vec2>& seeds() {
    static const std::vector<engine::Vec2> list = [] {
        std::vector<engine::Vec2> points{{1.f, 1.f}};
        engine::Image work = drawing();
        KORVO_FloodFill finder;
        finder.setup(WIDTH, HEIGHT, 4, work.data());
        finder.findRegion(points.front());
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const uint8_t* p = work.data() + (static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4;
                const bool line = p[0] <= 10 && p[1] <= 10 && p[2] <= 10 && p[3] == 255;
                const bool filled = p[0] == 255 && p[1] == 0 && p[2] == 0;
                if (line || filled || finder.regionAt(x, y) != 0) continue;
                const engine::Vec2 seed{static_cast<float>(x) + 0.5f, static_cast<float>(HEIGHT - y) - 0.5f};
                points.push_back(seed);
                finder.findRegion(seed);
            }
        }
        return points;
    }();
    return list;
}

// The fill as written: one pixel at a time, each neighbour tested and marked when pushed.
class PlainFill {
public:
    explicit PlainFill(uint8_t* pixels) : pixels_(pixels), table_(static_cast<size_t>(WIDTH) * HEIGHT, 0) {}

    int find(engine::Vec2 point) {
        const float row = static_cast<float>(HEIGHT) - point.y;
        if (row < 0.f || point.x < 0.f || row >= HEIGHT || point.x >= WIDTH) return 0;
        const int x = static_cast<int>(point.x), y = static_cast<int>(row);
        if (const int known = table_[index(x, y)]) return known;
        ++counter_;
        const int count = fill(x, y);
        if (count <= 1) {
            --counter_;
            return 0;
        }
        table_[index(x, y)] = counter_;
        return counter_;
    }
    const std::vector<int>& table() const { return table_; }
    size_t filled() const { return filled_; }

private:
    static size_t index(int x, int y) { return static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x); }
    uint8_t* at(int x, int y) const { return pixels_ + index(x, y) * 4; }
    static bool isLine(const uint8_t* p) { return p[0] <= 10 && p[1] <= 10 && p[2] <= 10 && p[3] == 255; }
    static bool isRed(const uint8_t* p) { return p[0] == 255 && p[1] == 0 && p[2] == 0; }

    int fill(int x, int y) {
        if (isLine(at(x, y))) return -1;
        if (isRed(at(x, y))) return 0;
        std::deque<std::pair<int, int>> stack{{x, y}};
        int count = 0;
        while (!stack.empty()) {
            const auto [px, py] = stack.back();
            stack.pop_back();
            ++count;
            uint8_t* p = at(px, py);
            p[0] = 255;
            p[1] = 0;
            p[2] = 0;
            const std::pair<int, int> neighbours[] = {{px, py - 1}, {px, py + 1}, {px - 1, py}, {px + 1, py}};
            for (const auto& [nx, ny] : neighbours) {
                if (nx < 0 || ny < 0 || nx >= WIDTH || ny >= HEIGHT) continue;
                const uint8_t* n = at(nx, ny);
                if (table_[index(nx, ny)] != 0 || isRed(n) || isLine(n)) continue;
                table_[index(nx, ny)] = counter_;
                stack.emplace_back(nx, ny);
            }
        }
        filled_ += static_cast<size_t>(count);
        return count;
    }

    uint8_t* pixels_;
    std::vector<int> table_;
    int counter_ = 0;
    size_t filled_ = 0;
};

// Every seed on a finder already set up on `work`.
size_t runFinder(KORVO_FloodFill& finder, bool masks) {
    size_t filled = 0;
    for (const engine::Vec2& seed : seeds()) {
        const KORVO_FloodFill::RegionFound region = finder.findRegion(seed);
        filled += static_cast<size_t>(region.pixelCount);
        if (masks && region.pixelCount > 0) benchmark::DoNotOptimize(finder.makeMask({0, 0, 0, 255}, {0, 0, 0, 0}));
    }
    return filled;
}

bool ready(benchmark::State& state) {
    // Without the picture the blank stand-in is one region.
    if (seeds().size() < 3) {
        state.SkipWithError("no generated drawing (build the asset pack first)");
        return false;
    }
    return true;
}

// Argument 1: a mask made for every new region, as a tap on it would.
void BM_RegionFinderEveryRegion(benchmark::State& state) {
    if (!ready(state)) return;
    const bool masks = state.range(0) != 0;
    engine::Image work = drawing();
    KORVO_FloodFill finder;
    size_t filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), drawing().data(), work.byteSize());
        finder.setup(WIDTH, HEIGHT, 4, work.data());
        state.ResumeTiming();
        filled += runFinder(finder, masks);
    }
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(filled) / 1e6, benchmark::Counter::kIsRate);
    state.counters["regions"] = finder.getRegionCounter();
    state.counters["seeds"] = static_cast<double>(seeds().size());
}

void BM_PlainFillEveryRegion(benchmark::State& state) {
    if (!ready(state)) return;
    engine::Image work = drawing();
    size_t filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), drawing().data(), work.byteSize());
        PlainFill plain(work.data());
        state.ResumeTiming();
        for (const engine::Vec2& seed : seeds()) benchmark::DoNotOptimize(plain.find(seed));
        filled += plain.filled();
    }
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(filled) / 1e6, benchmark::Counter::kIsRate);
}

// Both in the same run, alternating; the speed-up and the byte-for-byte check.
void BM_RegionFinderAgainstPlainFill(benchmark::State& state) {
    if (!ready(state)) return;
    using Clock = std::chrono::steady_clock;
    engine::Image spans = drawing(), plainPixels = drawing();
    KORVO_FloodFill finder;
    double spanSeconds = 0.0, plainSeconds = 0.0;
    bool identical = true;
    for (auto _ : state) {
        std::memcpy(spans.data(), drawing().data(), spans.byteSize());
        std::memcpy(plainPixels.data(), drawing().data(), plainPixels.byteSize());
        finder.setup(WIDTH, HEIGHT, 4, spans.data());
        PlainFill plain(plainPixels.data());
        const auto t0 = Clock::now();
        runFinder(finder, false);
        const auto t1 = Clock::now();
        for (const engine::Vec2& seed : seeds()) plain.find(seed);
        const auto t2 = Clock::now();
        spanSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        identical = identical && plain.table() == finder.getRegionTable() &&
                    std::memcmp(spans.data(), plainPixels.data(), spans.byteSize()) == 0;
    }
    const double speedup = plainSeconds / spanSeconds;
    state.counters["speedup"] = speedup;
    state.counters["identical"] = identical ? 1 : 0;
    if (!identical) state.SkipWithError("the region tables or the working pixels differ");
    if (identical && speedup < 10.0) {
        const std::string message = "the span fill is only " + std::to_string(speedup) + "x as fast as the plain fill";
        state.SkipWithError(message.c_str());
    }
}

// A tap in a region found before: one table lookup and no fill.
void BM_RegionFinderKnownRegion(benchmark::State& state) {
    if (!ready(state)) return;
    engine::Image work = drawing();
    KORVO_FloodFill finder;
    finder.setup(WIDTH, HEIGHT, 4, work.data());
    runFinder(finder, false);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.findRegion(seeds()[i]));
        if (++i == seeds().size()) i = 0;
    }
}

}  // namespace

BENCHMARK(BM_RegionFinderEveryRegion)->ArgName("masks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFillEveryRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionFinderAgainstPlainFill)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RegionFinderKnownRegion);
