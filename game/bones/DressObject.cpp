/*
 * Gives a piece its touch release, its link to a partner part and its idle animation. The
 * animation is found by the picture's file name, loaded into the shared caches on first need and
 * run as one tagged endless action, the tag being how it is later found and stopped.
 */
#include "game/bones/DressObject.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/events/Touch.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrameCache.h"

using namespace engine;

namespace {

// Between 3 and 5 seconds.
float idlePause(uint32_t draw) {
    // A draw of 0 gives 3 s and 9999 gives 5 s; 10000 wraps round to 3 s.
    return 3.f + static_cast<float>(draw % 10000) * 2.f / 9999.f;
}

}  // namespace

DressObject* DressObject::create(const std::string& path) {
    return initAutoreleasedWith(new DressObject(),
                                [&](DressObject* object) { return object->initTouchWithFile(path); });
}

DressObject* DressObject::createWithSpriteFrame(SpriteFrame* frame) {
    return initAutoreleasedWith(new DressObject(),
                                [&](DressObject* object) { return object->initTouchWithSpriteFrame(frame); });
}

DressObject::~DressObject() {
    // Clears the partner's pointer only if it still points here, as the partner may have been
    // linked to another part since.
    if (ObjectPart && ObjectPart->ObjectPart == this) ObjectPart->ObjectPart = nullptr;
}

// IsPressed falls only after the listener has returned.
void DressObject::endTrackedTouch(Touch* touch) {
    if (touch->getId() != CurrTouchId) return;
    selectorRelease(this);
    IsPressed = false;
}

void DressObject::onTouchEnded(Touch* touch, Event*) {
    endTrackedTouch(touch);
}

void DressObject::onTouchCancelled(Touch* touch, Event*) {
    endTrackedTouch(touch);
}

// The tag check keeps a second call from stacking another loop.
void DressObject::loadAnimation() {
    if (getActionByTag(IDLE_ANIMATION_TAG)) return;
    if (filename.size() < 4) return;
    // Cuts a dot and three letters: "bone.png" becomes "bone_anim". The length check above keeps
    // the subtraction from wrapping.
    const std::string name = filename.substr(0, filename.size() - 4) + "_anim";
    AnimationCache& animations = AnimationCache::getInstance();
    if (!animations.getAnimation(name)) {
        // Frames load first, since the animations refer to them.
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(ANIMATION_FRAMES_FILE);
        animations.addAnimationsWithFile(ANIMATIONS_FILE);
    }
    Animation* animation = animations.getAnimation(name);
    if (!animation) return;
    // Brings the piece's own picture back for the pauses.
    animation->setRestoreOriginalFrame(true);

    Random& random = Random::shared();
    const uint32_t r1 = random.nextUInt32(), r2 = random.nextUInt32(), r3 = random.nextUInt32();
    const float d1 = idlePause(r1), d2 = idlePause(r2);
    auto play = [&] { return Animate::create(animation); };
    auto wait = [](float seconds) { return DelayTime::create(seconds); };
    // An even third draw puts the d2 pause first; an odd one starts with d1 and ends with d2.
    Sequence* round = r3 % 2 == 0 ? Sequence::create(play(), wait(d2), play(), wait(d1), play(), wait(0.05f))
                                  : Sequence::create(play(), wait(d1), play(), wait(0.05f), play(), wait(d2));
    Action* idle = RepeatForever::create(round);
    idle->setTag(IDLE_ANIMATION_TAG);
    runAction(idle);
}

void DressObject::unloadAnimation() {
    stopActionByTag(IDLE_ANIMATION_TAG);
}
