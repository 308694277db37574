// Frames of the real paint page at 1920x1080 (dinosaur 3, the pens fallen in), each a whole
// director frame finished on the GPU:
// - PaintPageIdle: nothing painted; the floor the strokes are measured against. rss_MB is the
//   resident memory with the page up (target: at most 250 MB).
// - PaintPageStroke/points/magic: every frame the brush lays `points` new points (a zigzag over
//   the screen), through the stencil of the area around the figure (magic 1) or unclipped (0).
// - PaintPageStrokeAfterManyPoints: 500-point frames at the start of a stroke, then again after
//   10,000 points more; late_over_first (fastest frame of each slice) must stay within 1.1, since
//   every frame draws only its own points whatever the canvas already holds.
// Run headless (SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy), in a Release build, after the
// asset pack was generated.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "KORVO/KORVO_MaskedPaintNode.h"
#include "KORVO/KORVO_PaintNode.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/TextureCache.h"
#include "game/GameManager.h"
#include "game/paint/PaintPageLayer.h"

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080;
using Clock = std::chrono::steady_clock;

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The paint page alone on a 1920x1080 window; torn down at destruction.
class PaintRun {
public:
    PaintRun() {
        engine::GLContextDesc desc;
        desc.width = WIDTH;
        desc.height = HEIGHT;
        context_ = engine::GLContext::create(desc);
        if (!context_) return;
        renderer_ = std::make_unique<engine::Renderer>();
        renderer_->setScreenTarget(WIDTH, HEIGHT, {float(WIDTH), float(HEIGHT)});
        sceneRenderer_ = std::make_unique<engine::SceneRenderer>(*renderer_);
        engine::Director* director = engine::Director::getInstance();
        director->setWinSize({float(WIDTH), float(HEIGHT)});
        director->setRenderer(renderer_.get());
        director->setDrawHook([this](engine::Scene& scene) { sceneRenderer_->draw(scene); });
        data_ = std::filesystem::temp_directory_path() / ("ossavale-paint-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(data_);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setWritablePath(data_.string());
        files.setSearchPaths({std::string(OSSAVALE_BINARY_DIR) + "/assets/"});
        engine::Settings::getInstance().reloadFromDisk();
        engine::AudioEngine::setTimedByGameClock(true);
        engine::Random::seedAll(1);
        GameManager::sharedInstance()->setKey(3);
        page_ = PaintPageLayer::create();
        if (!page_) return;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(page_);
        director->runWithScene(scene);
        for (int i = 0; i < 240; ++i) frame();  // the pens fall in
    }
    ~PaintRun() {
        engine::Director::reset();
        engine::TextureCache::getInstance().removeAllTextures();
        sceneRenderer_.reset();
        renderer_.reset();
        context_.reset();
        std::filesystem::remove_all(data_);
    }
    bool ready(benchmark::State& state) const {
        if (page_) return true;
        state.SkipWithError(context_ ? "the paint page did not build (is the asset pack there?)" : "no GL context");
        return false;
    }
    void frame() {
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        context_->swapBuffers();
        glFinish();
    }
    // Magic through the area around the figure (a stroke begun beside the drawing), or free.
    void startStroke(bool magic) {
        KORVO_MaskedPaintNode* paint = page_->getPaintNode();
        paint->setPaintModality(magic ? PaintMagic : PaintFree);
        engine::Touch touch(0, {20.f, HEIGHT / 2.f});
        paint->onTouchBegan(&touch, nullptr);
    }
    // `points` new points for the next frame: a segment of a zigzag over the screen.
    void lay(int points) {
        KORVO_PaintNode* brush = page_->getPaintNode()->getBrush();
        const float step = static_cast<float>(brush->getPixelStep());
        const engine::Vec2 from = brush->convert(cursor_);
        engine::Vec2 to = cursor_;
        to.x += direction_ * step * static_cast<float>(points) * page_->getDrawingScale();
        if (to.x > WIDTH - 40.f || to.x < 40.f) {
            direction_ = -direction_;
            to.x = std::clamp(to.x, 40.f, WIDTH - 40.f);
            to.y = cursor_.y + 37.f > HEIGHT - 40.f ? 40.f : cursor_.y + 37.f;
        }
        brush->createLine(from, brush->convert(to));
        cursor_ = to;
    }

private:
    std::unique_ptr<engine::GLContext> context_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::SceneRenderer> sceneRenderer_;
    std::filesystem::path data_;
    PaintPageLayer* page_ = nullptr;
    engine::Vec2 cursor_{40.f, 40.f};
    float direction_ = 1.f;
};

void PaintPageIdle(benchmark::State& state) {
    PaintRun run;
    if (!run.ready(state)) return;
    for (auto _ : state) run.frame();
    const double rss = residentMegabytes();
    state.counters["rss_MB"] = rss;
    if (rss > 250.0) state.SkipWithError("the paint page holds more than 250 MB");
}
BENCHMARK(PaintPageIdle)->Unit(benchmark::kMillisecond)->UseRealTime();

void PaintPageStroke(benchmark::State& state) {
    PaintRun run;
    if (!run.ready(state)) return;
    const int points = static_cast<int>(state.range(0));
    run.startStroke(state.range(1) != 0);
    for (auto _ : state) {
        run.lay(points);
        run.frame();
    }
}
BENCHMARK(PaintPageStroke)
    ->ArgNames({"points", "magic"})
    ->ArgsProduct({{50, 500}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PaintPageStrokeAfterManyPoints(benchmark::State& state) {
    PaintRun run;
    if (!run.ready(state)) return;
    run.startStroke(true);
    const auto fastestOf = [&run](int frames) {
        double fastest = 1e9;
        for (int i = 0; i < frames; ++i) {
            const auto start = Clock::now();
            run.lay(500);
            run.frame();
            fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
        }
        return fastest;
    };
    for (auto _ : state) {
        const double first = fastestOf(10);
        for (int laid = 0; laid < 10000; laid += 500) {
            run.lay(500);
            run.frame();
        }
        const double late = fastestOf(10);
        state.SetIterationTime(first + late);
        state.counters["first_ms"] = first * 1000.0;
        state.counters["late_ms"] = late * 1000.0;
        state.counters["late_over_first"] = late / first;
        if (late > first * 1.1) state.SkipWithError("stroke frames slow down as the painting grows");
    }
}
BENCHMARK(PaintPageStrokeAfterManyPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
