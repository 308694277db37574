#include "engine/scene/Director.h"

#include <cassert>
#include <chrono>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

std::unique_ptr<Director>& instance() {
    static std::unique_ptr<Director> director;
    return director;
}

}  // namespace

Director* Director::getInstance() {
    auto& director = instance();
    if (!director) director.reset(new Director());
    return director.get();
}

void Director::reset() {
    auto& director = instance();
    if (director) director->endNow();
    AutoreleasePool::current().drain();
    director.reset();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      steadyClock_(std::make_unique<SteadyClock>()),
      clock_(steadyClock_.get()) {
    // Actions move things before any node's own update reads them.
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false, [actions](float dt) { actions->update(dt); });
    wallClockStart_ = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Director::~Director() {
    endNow();
    // Nodes kept alive only by their actions die here, while the scheduler and the dispatcher their
    // destructors call are still alive.
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
}

void Director::setClock(Clock* clock) {
    clock_ = clock ? clock : steadyClock_.get();
    lastClockTime_ = -1.0;
}

void Director::setWallClockStart(double secondsSinceEpoch) {
    wallClockStart_ = secondsSinceEpoch;
    wallClockStartGameTime_ = totalTime_;
}

void Director::startAnimation() {
    animating_ = true;
    // The time spent stopped is not a frame step.
    lastClockTime_ = -1.0;
}

void Director::mainLoop() {
    const double now = clock_->now();
    double dt = lastClockTime_ < 0.0 ? 0.0 : now - lastClockTime_;
    // A clock that jumps back (a reset, a changed system time) gives no negative step.
    if (dt < 0.0) dt = 0.0;
    lastClockTime_ = now;
    mainLoop(dt);
}

void Director::mainLoop(double dt) {
    if (ending_) {
        endNow();
        return;
    }
    if (!animating_) return;

    deltaTime_ = paused_ ? 0.f : static_cast<float>(dt);
    if (!paused_) {
        totalTime_ += dt;
        scheduler_->update(static_cast<float>(dt));
    }
    if (nextScene_) applyNextScene();
    if (runningScene_ && drawHook_) drawHook_(*runningScene_);
    ++totalFrames_;
    AutoreleasePool::current().drain();
}

void Director::runWithScene(Scene* scene) {
    assert(scene && "runWithScene needs a scene");
    assert(!runningScene_ && "runWithScene called twice; use replaceScene");
    replaceScene(scene);
    applyNextScene();
}

void Director::replaceScene(Scene* scene) {
    assert(scene && "replaceScene needs a scene");
    if (!scene || scene == nextScene_) return;
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::applyNextScene() {
    Scene* incoming = nextScene_;
    nextScene_ = nullptr;
    const bool enteringTransition = incoming->isTransition();

    // A transition takes over the outgoing scene's exit, and hands the incoming scene over already
    // entered; the director only runs the lifecycle of scenes switched without one.
    if (runningScene_ && !enteringTransition) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        if (sendCleanupToScene_) runningScene_->cleanup();
    }
    if (runningScene_) runningScene_->release();
    runningScene_ = incoming;

    // What the scene shows (a page is a layer in a plain scene) names it better than its class.
    nlohmann::ordered_json content = nlohmann::ordered_json::array();
    for (const Node* child : incoming->getSceneShown()->getChildren()) content.push_back(child->getDescription());
    Trace::recordEvent("scene", {{"type", incoming->getDescription()}, {"content", content}});
    // A scene handed over by a finished transition is running already.
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
}

void Director::endNow() {
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        Scene* scene = runningScene_;
        runningScene_ = nullptr;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    if (ending_) ended_ = true;
}

}  // namespace engine
