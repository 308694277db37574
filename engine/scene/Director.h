#pragma once
// Director: the one frame loop of the game. It owns the scheduler, the action manager and the event
// dispatcher every node uses, runs one scene at a time and switches scenes between frames.
//
// A frame (`mainLoop`): run the scheduler (actions, updates, timers), switch to the scene asked for
// by replaceScene() if any, draw the running scene through the host's draw hook, drain the frame's
// autorelease pool. Time comes from an injectable clock, or directly from the dt handed to
// mainLoop(dt), so tests and the headless runner step exact frames.
//
// Ownership: the director retains the running and the next scene. The renderer and the draw hook
// belong to the host, which must clear them before it destroys them.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class ActionManager;
class Clock;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    using DrawHook = std::function<void(Scene& scene)>;

    static Director* getInstance();
    // Ends the running scene and makes a fresh director, for tests. No node may outlive it.
    static void reset();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // --- Window ----------------------------------------------------------------------------------------
    // The size of the game's world in points; the visible area is the whole of it.
    void setWinSize(const Size& size) { winSize_ = size; }
    const Size& getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
    // Whether a host attached a view; the game creates one at start when there is none.
    void setViewAttached(bool attached) { viewAttached_ = attached; }
    bool isViewAttached() const { return viewAttached_; }

    // --- Time -------------------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // The clock mainLoop() reads; not owned. Null restores the steady system clock.
    void setClock(Clock* clock);
    Clock* getClock() const { return clock_; }
    float getDeltaTime() const { return deltaTime_; }
    // Seconds of game time run so far (the sum of every frame's dt).
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // The wall-clock time the game reads, seconds since the epoch: the start time (the real time
    // unless a host fixed it, so headless runs repeat) advanced by the game time since then.
    void setWallClockStart(double secondsSinceEpoch);
    double getWallClockTime() const { return wallClockStart_ + (totalTime_ - wallClockStartGameTime_); }

    // --- The loop ---------------------------------------------------------------------------------------
    // One frame with dt measured on the clock since the previous call.
    void mainLoop();
    // One frame of exactly dt seconds (in double, so that fixed steps of 1/60 s add up exactly).
    void mainLoop(double dt);
    // A stopped loop does nothing per frame (no updates, no drawing) until started again.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // The game time stands still while paused; the scene is still drawn.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Ends the application at the next frame: the running scene exits and the host's loop stops.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    bool hasEnded() const { return ended_; }

    // --- Scenes -----------------------------------------------------------------------------------------
    // The first scene; applied at once so that it runs from the first frame.
    void runWithScene(Scene* scene);
    // Replaces the running scene between frames: after this frame's updates, before it is drawn.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    Scene* getNextScene() const { return nextScene_; }
    // Whether the outgoing scene is cleaned up on a switch (a transition keeps it until it is done).
    void setSendCleanupToScene(bool cleanup) { sendCleanupToScene_ = cleanup; }

    // --- Drawing ----------------------------------------------------------------------------------------
    void setDrawHook(DrawHook hook) { drawHook_ = std::move(hook); }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    void applyNextScene();
    void endNow();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Clock> steadyClock_;
    Clock* clock_ = nullptr;

    Size winSize_{1024.f, 768.f};
    bool viewAttached_ = false;
    double animationInterval_ = 1.0 / 60.0;
    double lastClockTime_ = -1.0;
    float deltaTime_ = 0.f;
    double totalTime_ = 0.0;
    uint64_t totalFrames_ = 0;
    double wallClockStart_ = 0.0;
    double wallClockStartGameTime_ = 0.0;

    bool animating_ = true;
    bool paused_ = false;
    bool ending_ = false;
    bool ended_ = false;

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = true;

    DrawHook drawHook_;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
