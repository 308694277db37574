#include "host/HostSession.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/sprite/TextureCache.h"
#include "host/AssetPack.h"
#include "host/GameApp.h"
#include "host/HostBridge.h"
#include "host/PicturesFolder.h"
#include "host/SceneDump.h"
#include "host/ShowcaseApp.h"

#ifndef OSSAVALE_VERSION
#define OSSAVALE_VERSION "0.0"
#endif

namespace host {
namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

engine::Director& director() {
    return *engine::Director::getInstance();
}

// "it_IT.UTF-8" -> "it"; the C and POSIX locales and an unset LANG give English.
std::string languageFromEnvironment() {
    // The first variable that is set and not empty decides: with LC_ALL empty, LC_MESSAGES unset
    // and LANG "de_DE.UTF-8" the result is "de".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string text(value);
        if (text == "C" || text == "POSIX" || text.starts_with("C.")) return "en";
        // With none of these characters the search gives npos, and substr() then returns the whole
        // text, so "it" stays "it".
        const size_t end = text.find_first_of("_.@");
        return text.substr(0, end);
    }
    return "en";
}

// Every folder and file named on the command line is taken from the working directory at start, so
// nothing is joined to a relative folder twice and no later change of directory moves it.
void makePathsAbsolute(HostOptions& options) {
    for (std::string* path : {&options.assets, &options.data, &options.shots, &options.trace, &options.photos}) {
        std::error_code error;
        if (path->empty()) continue;
        const fs::path absolute = fs::absolute(*path, error);
        if (!error) *path = absolute.lexically_normal().string();
    }
}

uint64_t seedFromTime() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

HostSession::HostSession(HostOptions options, bool headless) : options_(std::move(options)), headless_(headless) {
    makePathsAbsolute(options_);
}

HostSession::~HostSession() {
    finish();
}

bool HostSession::setUpFiles(std::string& error) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string assets = AssetPack::folderFor(options_);
    std::error_code ignored;
    if (!fs::is_directory(assets, ignored)) {
        engine::Log::warning("host: the asset folder '", assets,
                             "' does not exist; pictures and sounds will be missing");
    } else {
        assets = fs::canonical(assets, ignored).string();
    }
    files.setAssetRoot(assets);
    files.setSearchPaths({""});

    std::string data = options_.data;
    if (data.empty() && headless_) {
        // A headless run starts from no saved state, so it repeats; the folder goes at the end.
        std::string pattern = (fs::temp_directory_path(ignored) / "ossavale-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a temporary data folder in " + fs::temp_directory_path(ignored).string();
            return false;
        }
        temporaryData_ = data = pattern;
    }
    if (!data.empty() && !files.setWritablePath(data)) {
        error = "cannot use '" + data + "' as the data folder";
        return false;
    }
    engine::Settings::getInstance().reloadFromDisk();

    if (!options_.shots.empty()) {
        fs::create_directories(options_.shots, ignored);
        if (!fs::is_directory(options_.shots, ignored)) {
            error = "cannot make the shots folder '" + options_.shots + "'";
            return false;
        }
    }
    return true;
}

bool HostSession::start(std::string& error) {
    if (headless_) {
        // Offscreen EGL on Mesa: a real GLES context with no display, the same pixels whatever
        // display the machine has; no sound card needed.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Sounds end when the game's frames have played their length, not when a sound thread says
        // so: a run on a loaded machine gives the same trace as one on an idle machine.
        engine::AudioEngine::setTimedByGameClock(true);
    }
    started_ = true;
    failedWritesBefore_ = engine::FileUtils::getInstance().getFailedWriteCount();
    // Video and the GL library are held until the process ends: unloading the GL driver with the
    // window would turn what it keeps until exit into leaks of no known library in leak checks.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot start SDL video with OpenGL: ") + SDL_GetError();
        return false;
    }

    const uint64_t seed = options_.seed ? *options_.seed : (headless_ ? engine::Random::DEFAULT_SEED : seedFromTime());
    engine::Random::seedAll(seed);

    if (!options_.trace.empty()) {
        std::error_code ignored;
        const fs::path parent = fs::path(options_.trace).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ignored);
        if (!trace_.openFile(options_.trace)) {
            error = "cannot write the trace to '" + options_.trace + "'";
            return false;
        }
    }
    trace_.setTimeSource([this] { return timeBefore_ + director().getTotalTime(); });
    engine::Trace::setCurrent(&trace_);

    if (!setUpFiles(error)) return false;

    launchContext_.winSize = {static_cast<float>(options_.width), static_cast<float>(options_.height)};
    launchContext_.language =
        !options_.language.empty() ? options_.language : headless_ ? "en" : languageFromEnvironment();
    launchContext_.appVersion = options_.appVersion.empty() ? OSSAVALE_VERSION : options_.appVersion;
    launchContext_.headless = headless_;
    const HostContext& context = launchContext_;

    const double clock =
        options_.clock ? *options_.clock
        : headless_    ? HEADLESS_CLOCK
                       : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    engine::Device::setCurrentLanguage(engine::Device::languageFromCode(context.language));
    engine::Device::setPlatformApiLevel(engine::Device::DESKTOP_API_LEVEL);

    ordered_json run;
    run["mode"] = headless_ ? "headless" : "window";
    run["size"] = ordered_json::array({options_.width, options_.height});
    run["seed"] = seed;
    run["language"] = context.language;
    run["app version"] = context.appVersion;
    // The desktop's start time changes every run; only a fixed one belongs in the trace.
    if (headless_ || options_.clock) run["clock"] = clock;
    run["stencil bits"] = options_.stencilBits;
    trace_.record("host", run);

    engine::GLContextDesc desc;
    // Headless, the screen may have fewer pixels than the world has points: faster soak runs.
    desc.width = headless_ && options_.pixelsWide > 0 ? options_.pixelsWide : options_.width;
    desc.height = headless_ && options_.pixelsHigh > 0 ? options_.pixelsHigh : options_.height;
    desc.visible = !headless_;
    desc.resizable = !headless_;
    desc.highDpi = !headless_;
    desc.vsync = !headless_;
    desc.stencilBits = options_.stencilBits;
    context_ = engine::GLContext::create(desc);
    if (!context_) {
        error = std::string("cannot open an OpenGL ES 2 ") + (headless_ ? "offscreen context" : "window") + ": " +
                SDL_GetError();
        return false;
    }
    renderer_ = std::make_unique<engine::Renderer>();
    renderer_->setStencilBitsLimit(options_.stencilBits);
    sceneRenderer_ = std::make_unique<engine::SceneRenderer>(*renderer_);
    return launchApp(clock, error);
}

bool HostSession::launchApp(double wallClock, std::string& error) {
    engine::Director& d = director();
    d.setWinSize(launchContext_.winSize);
    d.setAnimationInterval(1.0 / 60.0);
    d.setWallClockStart(wallClock);
    drawableResized();
    d.setRenderer(renderer_.get());
    d.setDrawHook([this](engine::Scene& scene) {
        sceneRenderer_->draw(scene);
        drewThisFrame_ = true;
    });
    d.setViewAttached(true);

    HostBridge::install(launchContext_, photosFolder(), !headless_);

    const AppFactory& registered = registeredApp();
    if (registered) {
        app_ = registered(launchContext_);
    } else if (!options_.showcase && GameApp::isAvailable()) {
        app_ = GameApp::make(launchContext_);
    } else {
        app_ = makeShowcaseApp(launchContext_);
    }
    if (app_.launch && !app_.launch()) {
        error = "the application did not start";
        return false;
    }
    if (!d.getRunningScene() && !d.getNextScene()) {
        error = "the application started no scene";
        return false;
    }
    return true;
}

bool HostSession::relaunch(std::string& error) {
    if (!started_ || finished_ || !context_) {
        error = "no running session to launch again";
        return false;
    }
    engine::Director& d = director();
    const double wallClock = d.getWallClockTime();
    // The trace's time and frame count carry on from the launch before; the take-down happens at its end.
    framesBefore_ += d.getTotalFrames();
    timeBefore_ += d.getTotalTime();
    const double endTime = timeBefore_;
    trace_.setTimeSource([endTime] { return endTime; });
    stopApp();
    trace_.setTimeSource([this] { return timeBefore_ + director().getTotalTime(); });
    quitRequested_ = false;
    background_ = false;
    // A new launch reads its settings from the files, as a new process would.
    engine::Settings::getInstance().reloadFromDisk();
    trace_.record("relaunch", {{"launch", ++launches_}});
    return launchApp(wallClock, error);
}

void HostSession::drawableResized() {
    int w = 0, h = 0;
    context_->drawableSize(w, h);
    // A drawable reported as 0x0 is treated as 1x1, so the target never has an empty side.
    renderer_->setScreenTarget(std::max(1, w), std::max(1, h), director().getWinSize());
}

// Gives the window's size and its pixels separately because they differ on high-DPI displays,
// where a 1024x768 window may have 2048x1536 pixels. It is read afresh on each call, so a resize
// needs no bookkeeping here.
WindowInput::View HostSession::windowView() const {
    WindowInput::View view;
    context_->windowSize(view.windowWide, view.windowHigh);
    context_->drawableSize(view.pixelsWide, view.pixelsHigh);
    view.world = director().getWinSize();
    return view;
}

void HostSession::frame(double dt) {
    drewThisFrame_ = false;
    if (dt < 0.0) {
        director().mainLoop();
    } else {
        director().mainLoop(dt);
    }
    // A stopped loop draws nothing; showing the untouched back buffer would flicker.
    if (!headless_ && drewThisFrame_ && context_) context_->swapBuffers();
    // Nothing swaps a headless frame, which is what hands a frame's drawing to the driver: without
    // this a software driver queues every frame drawn since the last read-back, and memory grows.
    if (headless_ && drewThisFrame_ && context_) glFlush();
}

size_t HostSession::failedWrites() const {
    return engine::FileUtils::getInstance().getFailedWriteCount() - failedWritesBefore_;
}

bool HostSession::hasEnded() const {
    return director().hasEnded();
}

bool HostSession::endedByGame() const {
    return !quitRequested_ && (director().isEnding() || director().hasEnded());
}

void HostSession::recordEndOfGame(size_t scriptLinesLeft) {
    if (endOfGameRecorded_) return;
    endOfGameRecorded_ = true;
    trace_.record("end of game", {{"script lines left", scriptLinesLeft}});
}

void HostSession::touches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    input_.touches(phase, points);
}

void HostSession::backKey() {
    input_.backKey();
}

void HostSession::tilt(float x, float y, float z) {
    input_.acceleration(x, y, z, director().getTotalTime());
}

void HostSession::enterBackground() {
    trace_.record("background");
    background_ = true;
    // The platform takes the fingers away with the window.
    input_.cancelAll();
    if (app_.enterBackground) app_.enterBackground();
}

void HostSession::enterForeground() {
    trace_.record("foreground");
    background_ = false;
    if (app_.enterForeground) app_.enterForeground();
}

// Recorded before it is judged, so a refused answer appears in the trace too. The bridge gets it
// first, and the application hears only of answers the bridge accepted.
bool HostSession::answer(const nlohmann::json& answer, std::string& error) {
    trace_.record("answer", {{"answer", answer}});
    if (!HostBridge::answer(answer, error)) return false;
    if (app_.answer) app_.answer(answer);
    return true;
}

void HostSession::quit() {
    // Closing a window reports itself twice (the close and the quit).
    if (director().isEnding()) return;
    quitRequested_ = true;
    trace_.record("quit");
    director().end();
}

std::optional<engine::Vec2> HostSession::findNode(const std::string& name) {
    engine::Scene* scene = director().getRunningScene();
    if (!scene) return std::nullopt;
    const engine::Node* node = SceneDump::findFrontMost(*scene, name);
    if (!node) return std::nullopt;
    return SceneDump::worldBoxOf(*node).center();
}

std::string HostSession::photosFolder() const {
    if (!options_.photos.empty()) return options_.photos;
    // A headless run keeps its photos with its shots, where the script's checks look.
    if (headless_ && !options_.shots.empty()) return options_.shots + "/photos";
    if (!headless_) {
        // On a desktop the photo library is the user's pictures folder.
        if (const std::string pictures = PicturesFolder::locate(); !pictures.empty()) return pictures + "/Ossavale";
    }
    return engine::FileUtils::getInstance().getWritablePath() + "photos";
}

// Returns an empty string on failure, which callers must test. With --shots out, the file
// "a/b.png" becomes out/a/b.png under the working directory, and the folder out/a is made if
// needed.
std::string HostSession::outputPath(const std::string& file, std::string& error) const {
    std::error_code code;
    // Absolute, since relative names are taken under the writable directory by the file utilities.
    const fs::path path = fs::absolute(fs::path(options_.shots.empty() ? "." : options_.shots) / file, code);
    fs::create_directories(path.parent_path(), code);
    if (code) {
        error = "cannot make the folder for '" + file + "': " + code.message();
        return {};
    }
    return path.string();
}

bool HostSession::shot(const std::string& file, std::string& error) {
    engine::Scene* scene = director().getRunningScene();
    if (!scene || !context_) {
        error = "no scene to take a shot of";
        return false;
    }
    const std::string path = outputPath(file, error);
    if (path.empty()) return false;

    // The frame as it stands now: drawn again, without advancing time, and read back before any swap.
    sceneRenderer_->draw(*scene);
    int w = 0, h = 0;
    context_->drawableSize(w, h);
    engine::Image image(w, h);
    // Rows are packed without padding, as the image's buffer expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "cannot read the frame back for '" + file + "'";
        return false;
    }
    // OpenGL returns the bottom row first, while a PNG starts with the top one.
    image.flipVertically();
    // The screen is opaque whatever alpha the blending left in the framebuffer.
    for (size_t i = 3; i < image.byteSize(); i += 4) image.data()[i] = 255;
    trace_.record("shot", {{"file", file}, {"size", ordered_json::array({w, h})}});
    // The file utilities record the write ("file written") once it is done.
    if (!image.saveToPng(path)) {
        error = "cannot write the shot '" + path + "'";
        return false;
    }
    return true;
}

// Writes the running scene's node tree as indented JSON. Unlike shot() it draws nothing and needs
// no GL context.
bool HostSession::dump(const std::string& file, std::string& error) {
    engine::Scene* scene = director().getRunningScene();
    if (!scene) {
        error = "no scene to dump";
        return false;
    }
    const std::string path = outputPath(file, error);
    if (path.empty()) return false;
    const std::string text = SceneDump::toJson(*scene).dump(1) + "\n";
    // Recorded before the write, so a dump that cannot be written still leaves its node count in
    // the trace.
    trace_.record("dump", {{"file", file}, {"nodes", SceneDump::countNodes(*scene)}});
    if (!engine::FileUtils::getInstance().writeFileAtomically(path, text)) {
        error = "cannot write the dump '" + path + "'";
        return false;
    }
    return true;
}

void HostSession::stopApp() {
    engine::Director& d = director();
    if (app_.terminate) app_.terminate();
    input_.cancelAll();
    // The scene's nodes may hold GL objects: they go while the context still exists.
    d.setDrawHook(nullptr);
    if (!d.hasEnded()) {
        d.end();
        d.mainLoop(0.f);
    }
    d.setRenderer(nullptr);
    engine::Director::reset();
    app_ = {};
    HostBridge::uninstall();
    // Whatever the game set on its way out is saved too.
    engine::Settings::getInstance().flush();
    // Cached textures are GL objects too.
    engine::AnimationCache::getInstance().removeAllAnimations();
    engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
}

void HostSession::finish() {
    if (finished_ || !started_) return;
    finished_ = true;
    engine::Director& d = director();
    const uint64_t frames = framesBefore_ + d.getTotalFrames();
    // What is recorded from here on (scenes exiting, the audio shutting down) happens at the end.
    const double endTime = timeBefore_ + d.getTotalTime();
    trace_.setTimeSource([endTime] { return endTime; });

    stopApp();
    sceneRenderer_.reset();
    renderer_.reset();
    context_.reset();

    trace_.record("end", {{"frames", frames}});
    engine::Trace::setCurrent(nullptr);
    trace_.closeFile();
    if (!temporaryData_.empty()) {
        std::error_code ignored;
        fs::remove_all(temporaryData_, ignored);
    }
}

}  // namespace host
