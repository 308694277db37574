/*
 * Drives two scenes through one timed switch: init picks and retains them, onEnter starts them,
 * update turns elapsed time into progress, and visit draws them through the hooks that subclasses
 * override. The finished_ flag ties the end together, since onExit reads it to decide whether the
 * incoming scene carries on or is shut down as well. init must have succeeded before the
 * transition enters, because onEnter uses both scenes unchecked.
 */
#include "engine/transitions/TransitionScene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/scene/Director.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return createAutoreleased<TransitionScene>(duration, scene);
}

bool TransitionScene::init(float duration, Scene* scene) {
    assert(scene && "a transition needs the scene it leads to");
    // Asserts vanish in builds with NDEBUG, so the same conditions are tested again and make init
    // fail.
    if (!scene || !Scene::init()) return false;
    Scene* running = Director::getInstance()->getRunningScene();
    assert(running != scene && "a transition cannot lead to the running scene");
    if (running == scene) return false;

    // A negative, infinite or NaN duration becomes 0, which update treats as complete on its first
    // call.
    duration_ = std::isfinite(duration) ? std::max(duration, 0.f) : 0.f;
    inScene_ = scene;
    // The first scene may come in through a transition too: then it comes in over nothing.
    outScene_ = running ? running : Scene::create();
    return true;
}

TransitionScene::~TransitionScene() = default;

void TransitionScene::onEnter() {
    Scene::onEnter();
    // A running transition being replaced by this one is simply drawn as the outgoing scene.
    if (!outScene_->isRunning()) outScene_->onEnter();
    outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() {
    unscheduleUpdate();
    Scene::onExit();
    if (outScene_->isRunning()) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    // The incoming scene was entered in onEnter and stays entered after a finished run, so it just
    // gets the closing notice here.
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else {
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
        inScene_->cleanup();
    }
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    // A negative dt counts as 0, so progress cannot run backwards.
    elapsed_ += std::max(dt, 0.f);
    progress_ = duration_ > 0.f ? std::min(1.f, elapsed_ / duration_) : 1.f;
    if (progress_ >= 1.f) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    // Set before the director is asked to switch, because onExit depends on it; it also makes a
    // second call to finish return at once.
    finished_ = true;
    progress_ = 1.f;
    unscheduleUpdate();
    Director* director = Director::getInstance();
    // Only the transition on screen hands over; one that was itself replaced just stops.
    if (director->getRunningScene() == this) director->replaceScene(inScene_.get());
}

AffineTransform TransitionScene::effectTransform(Which, float) const {
    return AffineTransform::identity();
}

void TransitionScene::drawOverlay(Renderer&, const AffineTransform&, float) {}

AffineTransform TransitionScene::aboutCentre(const AffineTransform& m) const {
    const float cx = contentSize_.width * 0.5f, cy = contentSize_.height * 0.5f;
    // The rightmost matrix applies first: in an 800 x 600 window with a scale of 0.5, corner (0,
    // 0) goes to (-400, -300), then (-200, -150), then (200, 150).
    return AffineTransform::translation(cx, cy) * m * AffineTransform::translation(-cx, -cy);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    auto drawScene = [&](Which which) {
        Scene* scene = which == Which::Out ? outScene_.get() : inScene_.get();
        if (!scene || !isShown(which, progress_)) return;
        // The effect's matrix changes with progress while the scene's own placement does not, so
        // the dirty flag is forced to announce the change to its nodes.
        scene->visit(renderer, transform * effectTransform(which, progress_), parentFlags | FLAGS_TRANSFORM_DIRTY);
    };
    if (isInSceneOnTop()) {
        drawScene(Which::Out);
        drawScene(Which::In);
    } else {
        drawScene(Which::In);
        drawScene(Which::Out);
    }
    Scene::visit(renderer, parentTransform, parentFlags);
    drawOverlay(renderer, transform, progress_);
}

}  // namespace engine
