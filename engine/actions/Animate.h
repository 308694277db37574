#pragma once
// Animate: plays an Animation (engine/sprite/Animation.h) on a sprite, showing each frame for its time; its duration is
// the animation's length times its loops. Ends on the last frame, or on the sprite's picture from before when the
// animation restores the original frame (also when stopped early). On a target that is not a sprite it does nothing but
// wait (one log line). Reverse: the frames backwards.
//
// create() returns nullptr (with a log line) for a null animation or one without frames.
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return animation_.get(); }
    // The index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }

protected:
    Animate() = default;
    bool init(Animation* animation);
    // Plays of the animation; a stored 0 counts as 1.
    unsigned loops() const;
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    RefPtr<Animation> animation_;
    std::vector<float> splitTimes_;  // start of each frame as a fraction of one loop
    Sprite* sprite_ = nullptr;       // the target, when it is a sprite
    RefPtr<SpriteFrame> originalFrame_;
    int currentFrame_ = -1;
    size_t nextFrame_ = 0;
    unsigned executedLoops_ = 0;
};

}  // namespace engine
