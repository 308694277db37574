#pragma once
// StandInButton: a tappable picture that stands in for a page's real buttons until the touch
// objects (KORVO_TouchObject, KORVO_Button) and the pages' own content are built. A tap (down and
// up inside it) calls its action. It is named after its picture, so a script can tap it by name
// even when the picture is missing, in which case it is an invisible square of `side` points.
//
// It owns its touch listener (ordered by the scene graph, swallowing what it claims), removed
// with the node. The action is called on the main thread from the touch's end.
#include <functional>
#include <string>

#include "engine/sprite/Sprite.h"

class StandInButton : public engine::Sprite {
public:
    using Action = std::function<void()>;
    static constexpr float DEFAULT_SIDE = 96.f;

    static StandInButton* create(const std::string& picture, const engine::Vec2& position, Action action,
                                 float side = DEFAULT_SIDE);
    bool init(const std::string& picture, const engine::Vec2& position, Action action, float side);

    // Whether the picture was found (false: an invisible square).
    bool hasPicture() const { return hasPicture_; }
    std::string getDescription() const override { return "StandInButton"; }

protected:
    StandInButton() = default;

private:
    bool contains(const engine::Vec2& worldPoint) const;

    Action action_;
    bool hasPicture_ = false;
};
