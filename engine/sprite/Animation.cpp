/*
 * Builds frame animations as a list of retained frames plus timing settings. The factories start
 * from an empty autoreleased animation and feed the add methods, which drop null frames, so code
 * that walks the list can dereference each entry.
 */
#include "engine/sprite/Animation.h"

namespace engine {

Animation* Animation::create() { return initAutoreleased(new Animation()); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (AnimationFrame* frame : frames) animation->addFrame(frame);
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A null sprite frame makes create() return null, so it is logged there and left out here.
    if (AnimationFrame* animationFrame = AnimationFrame::create(frame, 1.f)) frames_.emplace_back(animationFrame);
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    SpriteFrame* frame = SpriteFrame::create(filename);
    if (!frame) return false;
    addSpriteFrame(frame);
    return true;
}

void Animation::addFrame(AnimationFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

float Animation::getTotalDelayUnits() const {
    float units = 0.f;
    // Frames of 1, 2 and 0.5 units give 3.5, which at 0.1 seconds per unit plays for 0.35 seconds.
    for (const auto& frame : frames_) units += frame->getDelayUnits();
    return units;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // Copies the references, not the frames: adding a frame to one animation leaves the other
    // alone, but setDelayUnits on a shared frame changes both.
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace engine
