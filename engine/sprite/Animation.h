#pragma once
// A frame animation: a list of sprite frames with their durations, played on a sprite by the
// Animate action. The duration of one play is the sum of the frames' delay units times the delay
// per unit; `loops` plays follow each other (0 is treated as 1 by the action);
// `restoreOriginalFrame` puts back the frame the sprite showed before the action started.
// Reference counted; retains its frames. Kept by name in the AnimationCache.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/AnimationFrame.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    static Animation* create();
    // Each frame lasts one unit of `delayPerUnit` seconds.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // Through the texture cache; false (with the loader's log line) when the picture is missing.
    bool addSpriteFrameWithFile(const std::string& filename);
    void addFrame(AnimationFrame* frame);

    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getTotalDelayUnits() const;
    // Seconds of one play.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    Animation* clone() const;

private:
    bool init() { return true; }
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);
    Animation() = default;

    std::vector<RefPtr<AnimationFrame>> frames_;
    float delayPerUnit_ = 0.f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
