/*
 * Sets up a sprite that runs an action when a touch both starts and ends inside it. A missing
 * picture changes only what is drawn; the name, position and touch handling are the same.
 */
#include "game/menus/StandInButton.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/FileUtils.h"

StandInButton* StandInButton::create(const std::string& picture, const engine::Vec2& position, Action action,
                                     float side) {
    return engine::initAutoreleased(new StandInButton(), picture, position, std::move(action), side);
}

bool StandInButton::init(const std::string& picture, const engine::Vec2& position, Action action, float side) {
    // The existence test comes first, so initWithFile is not tried on a file that is not there.
    hasPicture_ = engine::FileUtils::getInstance().isFileExist(picture) && initWithFile(picture);
    if (!hasPicture_) {
        if (!Sprite::init()) return false;
        setContentSize({side, side});
        engine::Log::info("StandInButton: no picture \"", picture, "\", using an invisible square");
    }
    setName(picture);
    setPosition(position);
    action_ = std::move(action);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Returning false leaves the touch unclaimed, so a hidden button does not swallow it.
        return isVisible() && contains(touch->getLocation());
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // Tested again at the end, so a finger that slides off before lifting cancels the tap. An
        // empty action is skipped, as calling it would throw.
        if (contains(touch->getLocation()) && action_) action_();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool StandInButton::contains(const engine::Vec2& worldPoint) const {
    const engine::Size& size = getContentSize();
    // The point is brought into the button's own space, so the rectangle starts at the origin
    // wherever the button stands.
    return engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}
