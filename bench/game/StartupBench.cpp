// Start-up of the game, against a bare window start in the same run.
// - BareWindowStart: the video system, a 1024x768 GL window, one cleared frame shown, all closed.
// - GameStartToFirstFrame: the same window plus the renderer, the director, the game's launch
//   (settings migration, the splash scene) and its first frame drawn, on a fresh data folder.
// - GameStartToHomePage: on until the home page has drawn its first frame, the splash's 8.7 s of
//   timed steps run as fast as the machine goes; the counter home_frame_ms is the one frame that
//   builds the home page (the start-up cost that the splash hides), rss_MB the resident memory then.
// Run headless (SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy), in a Release build, after the
// asset pack was generated (the build does it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/TextureCache.h"
#include "game/AppDelegate.h"
#include "skeleton/SkeletonNode.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool showsHomePage(engine::Scene* scene) {
    if (!scene || scene->isTransition()) return false;
    for (engine::Node* child : scene->getChildren())
        if (child->getDescription() == "GameSelectorPageLayer") return true;
    return false;
}

// One launch of the game in a fresh window with a fresh data folder; torn down at destruction.
class GameRun {
public:
    GameRun() {
        context_ = engine::GLContext::create(AppDelegate::contextAttributes());
        if (!context_) return;
        renderer_ = std::make_unique<engine::Renderer>();
        renderer_->setScreenTarget(1024, 768, {1024.f, 768.f});
        sceneRenderer_ = std::make_unique<engine::SceneRenderer>(*renderer_);
        engine::Director* director = engine::Director::getInstance();
        director->setWinSize({1024.f, 768.f});
        director->setRenderer(renderer_.get());
        director->setDrawHook([this](engine::Scene& scene) { sceneRenderer_->draw(scene); });
        data_ = std::filesystem::temp_directory_path() / ("ossavale-startup-" + std::to_string(getpid()));
        std::filesystem::remove_all(data_);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setWritablePath(data_.string());
        files.setSearchPaths({std::string(OSSAVALE_BINARY_DIR) + "/assets/"});
        engine::Settings::getInstance().reloadFromDisk();
        engine::AudioEngine::setTimedByGameClock(true);
        app_ = std::make_unique<AppDelegate>();
    }
    ~GameRun() {
        app_.reset();
        engine::Director::reset();
        skeleton::SkeletonNode::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        sceneRenderer_.reset();
        renderer_.reset();
        context_.reset();
        std::filesystem::remove_all(data_);
    }
    bool launch() { return context_ && app_->applicationDidFinishLaunching(); }
    void frame() {
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        glFinish();
        context_->swapBuffers();
    }

private:
    std::unique_ptr<engine::GLContext> context_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::SceneRenderer> sceneRenderer_;
    std::unique_ptr<AppDelegate> app_;
    std::filesystem::path data_;
};

void BareWindowStart(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        auto context = engine::GLContext::create(AppDelegate::contextAttributes());
        if (!context) {
            state.SkipWithError("no GL context");
            return;
        }
        glClearColor(1.f, 1.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        context->swapBuffers();
        state.SetIterationTime(secondsSince(start));
        context.reset();
    }
}
BENCHMARK(BareWindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Launches the game in `run`; false (the benchmark marked as failed) when it does not start.
bool launched(GameRun& run, benchmark::State& state) {
    if (run.launch()) return true;
    state.SkipWithError("the game did not launch");
    return false;
}

void GameStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        GameRun run;
        if (!launched(run, state)) return;
        run.frame();
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(GameStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void GameStartToHomePage(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        GameRun run;
        if (!launched(run, state)) return;
        double homeFrame = 0.0;
        int frames = 0;
        engine::Director* director = engine::Director::getInstance();
        for (; frames < 60 * 20 && !showsHomePage(director->getRunningScene()); ++frames) {
            const bool onSplash = !director->getRunningScene()->isTransition();
            const auto frameStart = Clock::now();
            run.frame();
            // The frame that left the splash built the home page.
            if (onSplash && director->getRunningScene()->isTransition()) homeFrame = secondsSince(frameStart);
        }
        run.frame();  // the home page's first frame on its own
        state.SetIterationTime(secondsSince(start));
        state.counters["frames"] = frames;
        state.counters["home_frame_ms"] = homeFrame * 1000.0;
        state.counters["rss_MB"] = residentMegabytes();
    }
}
BENCHMARK(GameStartToHomePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
