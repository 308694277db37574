// A minute of scripted play on each page of the game at 1920x1080, through the same headless
// session the `ossavale` program runs (offscreen GL on the software rasteriser), each frame a whole
// director frame finished on the GPU (glFinish). Per page:
// - the route there from the launch (splash, menus, the transitions between them) is played first
//   and its slowest frame is route_worst_ms;
// - then 3600 frames of play on the page: median_ms, p99_ms and worst_ms of them (the reported
//   time is the median);
// - then the game goes to the background for half a second and comes back: resume_ms is the first
//   frame after it.
// PageMinuteEmptyFloor is the floor in the same run: 3600 frames of an empty scene cleared and
// finished at the same size. Beside the times: cpu_ms, the mean CPU time of a frame of the minute,
// the rasteriser's threads included (steadier than the wall clock on a busy machine), and
// fill_windows and blended_windows, the mean pixels a frame filled (and blended) in windows of
// 1920x1080: the rasteriser's work, whatever the machine.
// Targets: p99_ms under 8.35 (half the 16.7 ms frame) on every page; no frame (worst_ms,
// route_worst_ms, resume_ms) over 700.
// A run that does not reach its page, or leaves it during the minute, is marked as an error.
// Run in a Release build after the asset pack was generated, e.g.
//   build/bench/bench --benchmark_filter=PageMinute --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchContext.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostSession.h"
#include "host/ScriptParser.h"
#include "host/ScriptRunner.h"
#include "tests/support/PuzzleSolver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr int MINUTE_FRAMES = 3600;
constexpr int DINOSAUR = 7;  // the puzzle the route to the board opens

// CPU time of the process so far, in milliseconds.
double processCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::string assetsFolder() {
    return std::string(OSSAVALE_BINARY_DIR) + "/assets";
}

std::string line(const json& command) {
    return command.dump() + "\n";
}
std::string wait(double seconds) {
    return line({{"wait", seconds}});
}
std::string tapNode(const std::string& name) {
    return line({{"tap", {{"node", name}}}});
}
std::string tapAt(double x, double y) {
    return line({{"tap", {x, y}}});
}
std::string drag(double x0, double y0, double x1, double y1, double seconds) {
    return line({{"drag", {{x0, y0}, {x1, y1}}}, {"seconds", seconds}});
}
std::string pinch(double x, double y, double scale, double seconds) {
    return line({{"pinch", {{"at", {x, y}}, {"scale", scale}, {"seconds", seconds}}}});
}
std::string tilt(double x, double y, double z) {
    return line({{"tilt", {x, y, z}}});
}
std::string touch(const char* phase, double x, double y) {
    return line({{"touch", phase}, {"id", 0}, {"at", {x, y}}});
}
std::string repeat(const std::string& script, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += script;
    return out;
}

// Frame times in milliseconds, and what a benchmark reports of them; beside them the mean CPU time
// and the windows' worth of pixels a frame filled (all, and blended), which the machine's load
// moves less or not at all.
struct FrameTimes {
    std::vector<double> ms;
    double cpuMs = 0.0;  // of the whole process, the rasteriser's threads too
    double filledWindows = 0.0, blendedWindows = 0.0;
    void add(double frameMs, double frameCpuMs) {
        ms.push_back(frameMs);
        cpuMs += frameCpuMs;
        if (const engine::Renderer* renderer = engine::Director::getInstance()->getRenderer()) {
            const engine::RenderStats& stats = renderer->getLastFrameStats();
            filledWindows += stats.filledPixels / (double(WIDTH) * HEIGHT);
            blendedWindows += stats.blendedPixels / (double(WIDTH) * HEIGHT);
        }
    }
    double mean(double total) const { return ms.empty() ? 0.0 : total / double(ms.size()); }
    double worst() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
    double percentile(double p) const {
        if (ms.empty()) return 0.0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
        return sorted[at];
    }
};

// The headless session of one run, with its frames timed; notes when the game came back to the
// foreground so the next frame can be told apart.
// The figures every minute reports, pages and floor alike; the median is the iteration's time.
void reportMinute(benchmark::State& state, const FrameTimes& minute) {
    const double median = minute.percentile(0.5);
    state.SetIterationTime(median / 1000.0);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = minute.percentile(0.99);
    state.counters["worst_ms"] = minute.worst();
    state.counters["cpu_ms"] = minute.mean(minute.cpuMs);
    state.counters["fill_windows"] = minute.mean(minute.filledWindows);
}

class TimedSession final : public host::ScriptTarget {
public:
    TimedSession() : session_(options(), true) {}
    ~TimedSession() override {
        session_.finish();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    bool start(std::string& error) { return session_.start(error); }

    // Plays `script`; each frame goes to `times`. Stops after `frameLimit` frames (0: at the end
    // of the script), playing frames on past the script's end until then. False with `error` when
    // the script fails or the game ends.
    bool play(const std::string& script, int frameLimit, FrameTimes& times, std::string& error) {
        std::vector<host::ScriptCommand> commands;
        host::ScriptError parseError;
        if (!host::ScriptParser::parse(script, commands, parseError)) {
            error = parseError.describe("bench script");
            return false;
        }
        host::ScriptRunner runner(std::move(commands), *this, "bench script");
        for (int frames = 0; frameLimit == 0 || frames < frameLimit; ++frames) {
            if (!runner.isDone()) {
                if (runner.next() == host::ScriptRunner::Step::Failed) {
                    error = runner.error();
                    return false;
                }
                if (runner.isDone() && frameLimit == 0) break;
            }
            if (session_.hasEnded()) {
                error = "the game ended";
                return false;
            }
            const bool resuming = comingBack_;
            comingBack_ = false;
            const auto start = Clock::now();
            const double cpuStart = processCpuMs();
            session_.frame(host::ScriptRunner::FRAME_SECONDS);
            glFinish();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            times.add(ms, processCpuMs() - cpuStart);
            if (resuming) resumeMs_ = ms;
        }
        return true;
    }

    // The page on the screen: the description of the running scene's first child that is a page.
    bool shows(const std::string& page) const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->isTransition()) return false;
        for (engine::Node* child : scene->getChildren())
            if (child->getDescription() == page) return true;
        return false;
    }
    std::optional<double> resumeMs() const { return resumeMs_; }
    fs::path shotsFolder() const { return folder_ / "shots"; }
    // The trace's events named `event`, read back from the trace file.
    std::vector<json> traceEvents(const std::string& event) const {
        std::vector<json> found;
        std::ifstream in(folder_ / "trace.jsonl");
        for (std::string text; std::getline(in, text);) {
            const json parsed = json::parse(text, nullptr, false);
            if (!parsed.is_discarded() && parsed.value("event", "") == event) found.push_back(parsed);
        }
        return found;
    }

    // --- ScriptTarget: the session's own, noting the way back from the background ----------------
    void touches(host::TouchPhase phase, const std::vector<host::TouchPoint>& points) override {
        session_.touches(phase, points);
    }
    void backKey() override { session_.backKey(); }
    void tilt(float x, float y, float z) override { session_.tilt(x, y, z); }
    void enterBackground() override { session_.enterBackground(); }
    void enterForeground() override {
        session_.enterForeground();
        comingBack_ = true;
    }
    std::optional<engine::Vec2> findNode(const std::string& name) override { return session_.findNode(name); }
    bool shot(const std::string& file, std::string& error) override { return session_.shot(file, error); }
    bool dump(const std::string& file, std::string& error) override { return session_.dump(file, error); }
    bool answer(const json& answer, std::string& error) override { return session_.answer(answer, error); }
    void quit() override { session_.quit(); }

private:
    host::HostOptions options() {
        std::string pattern = (fs::temp_directory_path() / "ossavale-page-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        host::HostOptions o;
        o.headless = true;
        o.width = WIDTH;
        o.height = HEIGHT;
        o.assets = assetsFolder();
        o.seed = 1;
        o.shots = (folder_ / "shots").string();
        o.trace = (folder_ / "trace.jsonl").string();
        return o;
    }

    fs::path folder_;
    host::HostSession session_;
    bool comingBack_ = false;
    std::optional<double> resumeMs_;
};

// What a page benchmark plays: the route to the page and the minute on it. `beforeMinute` may
// look at the page once the route is played, play the minute's first frames into the times it is
// given (the drags that solve the puzzle found from a dump of it, say) and return the script
// lines of the rest.
struct PagePlay {
    const char* page;  // the page layer's description
    std::string route;
    std::string minute;
    std::function<std::string(TimedSession&, FrameTimes& minute, std::string& error)> beforeMinute;
};

const std::string kToHome = wait(10);
const std::string kToPuzzleMenu = kToHome + tapNode("main_btn_puzzle.png") + wait(4);
const std::string kToMap = kToHome + tapNode("main_btn_ossa.png") + wait(6.5);
const std::string kToDig = kToMap + tapNode("pedina.png") + wait(2.5);
const std::string kToBoard = kToPuzzleMenu + tapNode("btn" + std::to_string(DINOSAUR) + ".png") + wait(4);

std::string digEveryBone() {
    std::string script;
    for (int n = 1; n <= 6; ++n)
        for (int tap = 0; tap < 11; ++tap) script += tapNode("bone1_" + std::to_string(n) + ".png") + wait(0.35);
    return script;
}

// Strokes over the whole drawing, pens changed between them, the magic brush on and off.
std::string paintStrokes() {
    std::string script;
    for (int i = 0; i < 8; ++i) {
        script += tapNode("pen" + std::to_string(1 + i * 2)) + wait(0.5);
        script += drag(400, 200 + i * 80, 1500, 900 - i * 80, 1.5) + drag(1500, 300, 500 + i * 60, 800, 1.0);
        if (i == 3) script += tapNode("magicButton") + wait(0.3);
        script += wait(1.5);
    }
    return script;
}

// The feeding once the puzzle is solved: foods held over the mouth until eaten, again and again.
std::string feedingRounds(TimedSession& run, std::string& error) {
    const std::vector<json> started = run.traceEvents("feeding");
    std::optional<engine::Vec2> plate = run.findNode("plateFood");
    if (started.empty() || !plate) {
        error = "the feeding did not start";
        return {};
    }
    const double mouthX = started.front()["mouth"][0], mouthY = started.front()["mouth"][1];
    std::string round = touch("down", plate->x, plate->y);
    for (int f = 1; f <= 20; ++f)
        round += wait(1.0 / 60.0) +
                 touch("move", plate->x + (mouthX - plate->x) * f / 20.0, plate->y + (mouthY - plate->y) * f / 20.0);
    return repeat(round + wait(2.0) + touch("up", mouthX, mouthY) + wait(3.0), 12);
}

std::string solvingDrags(TimedSession& run, std::string& error) {
    std::string dumpError;
    if (!run.dump("board.json", dumpError)) {
        error = dumpError;
        return {};
    }
    const auto drags =
        PuzzleSolver::solve(assetsFolder(), DINOSAUR, (run.shotsFolder() / "board.json").string(), error);
    return drags.empty() ? std::string() : PuzzleSolver::script(drags) + wait(2.5);
}

void playPage(benchmark::State& state, const PagePlay& play) {
    if (!fs::exists(assetsFolder() + "/ArchMap.xml")) {
        state.SkipWithError("no generated asset pack");
        return;
    }
    for (auto _ : state) {
        TimedSession run;
        std::string error;
        if (!run.start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        FrameTimes route, minute, after;
        if (!run.play(play.route, 0, route, error) || !run.shows(play.page)) {
            state.SkipWithError(error.empty() ? "the route did not reach the page" : error.c_str());
            return;
        }
        std::string script;
        if (play.beforeMinute) {
            script = play.beforeMinute(run, minute, error);
            if (script.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        const int played = static_cast<int>(minute.ms.size());
        if (!run.play(script + play.minute, std::max(1, MINUTE_FRAMES - played), minute, error) ||
            !run.shows(play.page)) {
            state.SkipWithError(error.empty() ? "the minute of play left the page" : error.c_str());
            return;
        }
        if (!run.play(line({{"background", true}}) + wait(0.5) + line({{"foreground", true}}) + wait(1), 0, after,
                      error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        reportMinute(state, minute);
        state.counters["blended_windows"] = minute.mean(minute.blendedWindows);
        state.counters["route_worst_ms"] = route.worst();
        state.counters["resume_ms"] = run.resumeMs().value_or(-1.0);
    }
}

void PageMinuteHome(benchmark::State& state) {
    // The home page at rest, its creatures moving, the device tilted now and then.
    playPage(state, {"GameSelectorPageLayer",
                     kToHome,
                     repeat(wait(4) + tilt(0.4, 0.1, -0.9) + wait(4) + tilt(-0.4, 0, -0.9) + wait(2), 6),
                     {}});
}
void PageMinutePuzzleMenu(benchmark::State& state) {
    // The menu of puzzles scrolled back and forth.
    playPage(state, {"mainPageLayer",
                     kToPuzzleMenu,
                     repeat(drag(1600, 540, 300, 540, 0.6) + wait(2) + drag(300, 540, 1600, 540, 0.6) + wait(2), 12),
                     {}});
}
void PageMinuteMap(benchmark::State& state) {
    // The map dragged about and pinched in and out.
    playPage(state, {"ArchPageLayer",
                     kToMap,
                     repeat(drag(1100, 600, 800, 450, 0.5) + wait(1) + pinch(960, 540, 1.3, 0.5) + wait(1) +
                                drag(800, 450, 1100, 650, 0.5) + wait(1) + pinch(960, 540, 0.8, 0.5) + wait(1.5),
                            10),
                     {}});
}
void PageMinuteDig(benchmark::State& state) {
    // Every bone of the first site dug up, then the site's last moments.
    playPage(state, {"DigPageLayer", kToDig, digEveryBone(), {}});
}
void PageMinuteBones(benchmark::State& state) {
    // Bones dragged out of the tray over the skeleton, the tray scrolled.
    const std::string toBones = kToDig + digEveryBone() + wait(9) + tapNode("btn_orange_big.png") + wait(4);
    std::string minute;
    for (int i = 0; i < 10; ++i)
        minute += drag(300 + i * 140, 110, 960, 560, 0.8) + wait(1.5) + drag(1500, 110, 400, 110, 0.6) + wait(1.5) +
                  tapAt(960, 600) + wait(1.5);
    playPage(state, {"BonesPageLayer", toBones, minute, {}});
}
void PageMinutePuzzleFeeding(benchmark::State& state) {
    // The puzzle solved piece by piece, then the dinosaur fed food after food.
    playPage(state, {"puzzlePageLayer", kToBoard, {}, [](TimedSession& run, FrameTimes& minute, std::string& error) {
                         std::string script = solvingDrags(run, error);
                         if (script.empty()) return script;
                         // The feeding starts once the last piece is home: play up to it, then feed.
                         if (!run.play(script, 0, minute, error)) return std::string();
                         return feedingRounds(run, error);
                     }});
}
void PageMinutePaint(benchmark::State& state) {
    const std::string toPaint = kToHome + tapNode("main_btn_puzzle.png") + wait(3) + tapNode("btn1.png") + wait(3) +
                                tapNode("btn_paint.png") + wait(4);
    playPage(state, {"PaintPageLayer", toPaint, paintStrokes(), {}});
}

// The floor: an empty scene cleared, drawn and finished at the same size, frame by frame.
void PageMinuteEmptyFloor(benchmark::State& state) {
    auto context = benchContext(state, WIDTH, HEIGHT);
    if (!context) return;
    engine::Director::reset();
    {
        engine::Renderer renderer;
        renderer.setScreenTarget(WIDTH, HEIGHT, {float(WIDTH), float(HEIGHT)});
        engine::SceneRenderer sceneRenderer(renderer);
        engine::Director* director = engine::Director::getInstance();
        director->setWinSize({float(WIDTH), float(HEIGHT)});
        director->setRenderer(&renderer);
        director->setDrawHook([&](engine::Scene& scene) { sceneRenderer.draw(scene); });
        director->runWithScene(engine::Scene::create());
        for (auto _ : state) {
            FrameTimes minute;
            for (int i = 0; i < MINUTE_FRAMES; ++i) {
                const auto start = Clock::now();
                const double cpuStart = processCpuMs();
                director->mainLoop(1.f / 60.f);
                glFinish();
                minute.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                           processCpuMs() - cpuStart);
            }
            reportMinute(state, minute);
        }
        director->setDrawHook({});
        director->setRenderer(nullptr);
        engine::Director::reset();
    }
}

}  // namespace

BENCHMARK(PageMinuteEmptyFloor)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PageMinuteHome)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PageMinutePuzzleMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PageMinuteMap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PageMinuteDig)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PageMinuteBones)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PageMinutePuzzleFeeding)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PageMinutePaint)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
