#pragma once
// HostSession: one run of the game, shared by the desktop and the headless host. It sets up, in
// order, the random source, the file utilities and settings, the trace, the director, the GL
// context with the renderer, and the application (a registered one, else the game when it is built
// in and --showcase was not given, else the engine showcase);
// it runs frames and carries out what a script or the window asks (ScriptTarget), and at the end
// lets the application save, flushes the settings and takes everything down in reverse order.
//
// Trace events recorded here: "host" (the run's settings, first), "background", "foreground",
// "answer", "shot", "dump", "quit", "relaunch" and "end"; scene switches, settings and files written (shots
// and dumps among them) come from the engine.
//
// Errors: start() returns false with a one-line message (no GL, a data folder that cannot be
// made, an application that does not start); the program then exits with code 1. Shots and dumps
// that cannot be written return false with a message, which stops a script.
#include <memory>
#include <string>

#include "engine/base/Trace.h"
#include "engine/base/Vec2.h"
#include "host/AppEntry.h"
#include "host/HostOptions.h"
#include "host/InputAdapter.h"
#include "host/ScriptTarget.h"
#include "host/WindowInput.h"

namespace engine {
class GLContext;
class Renderer;
class SceneRenderer;
}  // namespace engine

namespace host {

class HostSession final : public ScriptTarget {
public:
    // A fixed day for headless runs, so that dated settings repeat: 2026-01-01 00:00:00 UTC.
    static constexpr double HEADLESS_CLOCK = 1767225600.0;

    HostSession(HostOptions options, bool headless);
    ~HostSession() override;
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    bool start(std::string& error);
    // One frame of exactly `dt` seconds, or (dt < 0) of the time since the last frame.
    void frame(double dt);
    bool hasEnded() const;
    // The game ended itself (the director was told to end, and not by quit()).
    bool endedByGame() const;
    // Records "end of game" with the script lines not yet run; once.
    void recordEndOfGame(size_t scriptLinesLeft);
    // After the game ended itself: takes it down as finish() does (it saves, the caches go) and
    // launches it again from its first scene, on the same window, data folder and trace, with the
    // settings read back from their file, as when a child opens the game again. The trace's time
    // and the wall clock carry on; records "relaunch". False with a message when it does not start.
    bool relaunch(std::string& error);
    // Lets the application save, flushes the settings, ends the director; safe to call twice.
    void finish();

    engine::GLContext& context() { return *context_; }
    InputAdapter& input() { return input_; }
    bool isInBackground() const { return background_; }
    // Files the run failed to write (settings, progress, photos, shots), counted from start().
    size_t failedWrites() const;
    // The window, its drawable and the world, for turning window coordinates into points.
    WindowInput::View windowView() const;
    // The window's drawable changed size: the world keeps its size in points and is fitted into the
    // new drawable, scaled the same along both axes and centred, with bars where it does not reach.
    void drawableResized();

    // --- ScriptTarget ---------------------------------------------------------------------------------
    void touches(TouchPhase phase, const std::vector<TouchPoint>& points) override;
    void backKey() override;
    void tilt(float x, float y, float z) override;
    void enterBackground() override;
    void enterForeground() override;
    std::optional<engine::Vec2> findNode(const std::string& name) override;
    bool shot(const std::string& file, std::string& error) override;
    bool dump(const std::string& file, std::string& error) override;
    bool answer(const nlohmann::json& answer, std::string& error) override;
    void quit() override;

private:
    bool setUpFiles(std::string& error);
    // The director's settings, the renderer and the bridge for the application, which is made and
    // launched; its wall clock starts at `wallClock`.
    bool launchApp(double wallClock, std::string& error);
    // The application saves and goes, with the director, the bridge and the caches.
    void stopApp();
    std::string outputPath(const std::string& file, std::string& error) const;
    // Where the bridge saves photos: --photos, else the mode's default (see HostOptions).
    std::string photosFolder() const;

    HostOptions options_;
    bool headless_;
    engine::Trace trace_;
    std::string temporaryData_;  // removed at the end
    std::unique_ptr<engine::GLContext> context_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::SceneRenderer> sceneRenderer_;
    InputAdapter input_;
    HostContext launchContext_;
    AppEntry app_;
    bool started_ = false;
    bool finished_ = false;
    bool background_ = false;
    bool drewThisFrame_ = false;
    size_t failedWritesBefore_ = 0;
    bool quitRequested_ = false;
    bool endOfGameRecorded_ = false;
    // Launches before the current one (relaunch), with the frames and game time they ran.
    int launches_ = 0;
    uint64_t framesBefore_ = 0;
    double timeBefore_ = 0.0;
};

}  // namespace host
