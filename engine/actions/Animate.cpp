/*
 * Turns the progress of a timed action into a frame index and shows that frame on a sprite. Setup
 * stores where in one loop each frame starts; starting resets the playback state, and each update
 * walks forward through those start times, returning to the first frame when a new loop begins.
 * Stopping puts back the saved picture, if one was kept.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return initAutoreleased(new Animate(), animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        Log::error("Animate: null animation");
        return false;
    }
    if (animation->getFrames().empty()) {
        Log::error("Animate: the animation has no frames");
        return false;
    }
    animation_ = animation;
    const float totalUnits = animation->getTotalDelayUnits();
    float units = 0.f;
    // Each entry is the share of a loop that passes before its frame: delays of 1, 2 and 1 units
    // give 0, 0.25 and 0.75. Without a positive total all are 0, so the first update goes straight
    // to the last frame.
    for (const auto& frame : animation->getFrames()) {
        splitTimes_.push_back(totalUnits > 0.f ? units / totalUnits : 0.f);
        units += frame->getDelayUnits();
    }
    return initWithDuration(animation->getDuration() * static_cast<float>(loops()));
}

unsigned Animate::loops() const {
    return std::max(1u, animation_->getLoops());
}

Animate* Animate::clone() const {
    return create(animation_->clone());
}

Animate* Animate::reverse() const {
    const Animation& source = *animation_;
    std::vector<AnimationFrame*> frames;
    for (auto it = source.getFrames().rbegin(); it != source.getFrames().rend(); ++it) frames.push_back(it->get());
    Animation* reversed = Animation::create(frames, source.getDelayPerUnit(), source.getLoops());
    reversed->setRestoreOriginalFrame(source.getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) Log::warning("Animate: the target is not a sprite; the frames are not shown");
    originalFrame_ = (sprite_ && animation_->getRestoreOriginalFrame()) ? sprite_->getSpriteFrame() : nullptr;
    currentFrame_ = -1;
    nextFrame_ = 0;
    executedLoops_ = 0;
}

void Animate::stop() {
    if (sprite_ && originalFrame_) sprite_->setSpriteFrame(originalFrame_.get());
    sprite_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    // With two loops of four equal frames, t = 0.625 gives 1.25 rounds: the walk restarts and t
    // becomes 0.25, which selects frame 1. t = 1 stays out of this, as its fraction would wrap to
    // 0 and miss the last frame.
    if (t < 1.f) {
        const float rounds = t * static_cast<float>(loops());
        const unsigned loop = rounds > 0.f ? static_cast<unsigned>(rounds) : 0u;
        if (loop > executedLoops_) {
            nextFrame_ = 0;
            executedLoops_ = loop;
        }
        t = rounds - std::floor(rounds);
    }
    int show = -1;
    while (nextFrame_ < frames.size() && splitTimes_[nextFrame_] <= t) show = static_cast<int>(nextFrame_++);
    if (show < 0 || show == currentFrame_) return;
    currentFrame_ = show;
    if (sprite_) sprite_->setSpriteFrame(frames[static_cast<size_t>(show)]->getSpriteFrame());
}

}  // namespace engine
