/*
 * Builds a demonstration scene from tinted rectangles and two labels, then drives it from touch,
 * key and acceleration listeners. init() creates the nodes first and registers the listeners last,
 * because the callbacks use the node pointers kept in the members. The touch callbacks share
 * fingers_, the last known place of each finger that is down, and its size decides between moving
 * the marker and scaling the title. The labels may be missing, so code that uses them checks for
 * null; the tiles and the marker are used unchecked.
 */
#include "host/ShowcaseScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/FadeOut.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/label/Label.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/Sprite.h"

namespace host {
namespace {

using engine::Vec2;

// Earth, sand and fern: the colours of a dig site.
const engine::Color3B kPalette[] = {{121, 85, 61}, {160, 120, 80}, {196, 164, 112}, {222, 200, 150},
                                    {96, 128, 72}, {132, 160, 96}, {70, 98, 110}, {150, 170, 180}};

// A flat rectangle: the renderer's white texture scaled and tinted. Without a renderer (no GL)
// it is a plain node of the same size, so the scene still lays out.
engine::Node* makeRectangle(float width, float height, engine::Color3B color) {
    // The fallback node serves two cases: no renderer, and a sprite that could not be created.
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    engine::Node* node = nullptr;
    if (renderer) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(renderer->getWhiteTexture());
        if (sprite) {
            // The size comes from scaling, so the sprite's content size stays that of the texture:
            // if that were 2 points wide, a width of 18 would give a scale of 9. Children added to
            // such a sprite would be scaled with it.
            sprite->setScale(width / sprite->getContentSize().width, height / sprite->getContentSize().height);
            node = sprite;
        }
    }
    if (!node) {
        node = engine::Node::create();
        node->setContentSize({width, height});
    }
    node->setColor(color);
    return node;
}

}  // namespace

ShowcaseScene* ShowcaseScene::create() { return engine::createAutoreleased<ShowcaseScene>(); }

bool ShowcaseScene::init() {
    if (!Scene::init()) return false;
    addTiles();
    addTitle();

    // Must exist before listen(), whose touch callbacks use marker_ without a null check. It stays
    // hidden until a finger goes down, and its order of 3 puts it above the title (2) and below
    // the sparks (4).
    marker_ = makeRectangle(24.f, 24.f, {255, 255, 255});
    marker_->setName("marker");
    marker_->setAnchorPoint({0.5f, 0.5f});
    marker_->setOpacity(170);
    marker_->setVisible(false);
    addChild(marker_, 3);

    listen();
    return true;
}

void ShowcaseScene::addTiles() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    tiles_ = engine::Layer::create();
    tiles_->setName("tiles");
    addChild(tiles_, 0);
    // A window of 1024 by 768 points gives cells of 128 by 128. Each tile is 2 points smaller and
    // set in by 1, which leaves a gap of 2 points between neighbours.
    const float w = win.width / COLUMNS, h = win.height / ROWS;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const int index = row * COLUMNS + column;
            // Each row starts three colours further on: row 0 at entry 0, row 1 at 3, row 2 at 6,
            // row 3 at 9 % 8 = 1. Tiles that touch sideways or vertically therefore differ in
            // colour.
            engine::Node* tile = makeRectangle(w - 2.f, h - 2.f, kPalette[(column + row * 3) % std::size(kPalette)]);
            tile->setAnchorPoint({0.f, 0.f});
            tile->setPosition(column * w + 1.f, row * h + 1.f);
            tile->setName("tile" + std::to_string(index));
            tiles_->addChild(tile);
        }
    }
}

void ShowcaseScene::addTitle() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Sizes and distances are written for a height of 768 points and scaled from there: at 1536
    // the unit is 2 and the title's font size 240.
    const float unit = win.height / 768.f;
    engine::Label* title = engine::Label::createWithSystemFont("Ossavale", "Andika:bold", 120.f * unit);
    if (title) {
        title->setTextColor({255, 250, 235, 255});
        title->setName("title");
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(win.width * 0.5f, win.height * 0.58f);
        addChild(title, 2);
        // The two moves cancel out, so the title is back at its starting height after 3 seconds
        // and repeating them does not make it drift.
        auto* bob = engine::Sequence::create(engine::MoveBy::create(1.5f, {0.f, 24.f * unit}),
                                             engine::MoveBy::create(1.5f, {0.f, -24.f * unit}));
        title->runAction(engine::RepeatForever::create(bob));
        title_ = title;
    }
    subtitle_ = engine::Label::createWithSystemFont(
        "Engine showcase: tap, drag, Ctrl+drag to pinch, Escape for back, arrows to tilt", "Andika", 26.f * unit);
    if (subtitle_) {
        subtitle_->setName("subtitle");
        subtitle_->setAnchorPoint({0.5f, 0.5f});
        subtitle_->setPosition(win.width * 0.5f, win.height * 0.36f);
        addChild(subtitle_, 2);
    }
}

// The callbacks capture this, so none of them may run once the scene is destroyed.
void ShowcaseScene::listen() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();

    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
        for (engine::Touch* touch : list) {
            fingers_[touch->getId()] = touch->getLocation();
            spark(touch->getLocation());
        }
        // Taken when a press brings the count to two: later moves are measured against this
        // distance and scale, so the title does not jump as the second finger lands.
        if (fingers_.size() == 2 && title_) {
            pinchStartDistance_ = fingers_.begin()->second.distance(std::next(fingers_.begin())->second);
            pinchStartScale_ = title_->getScaleX();
        }
        marker_->setVisible(true);
        // The list must hold at least one touch, as front() has no meaning on an empty one.
        marker_->setPosition(list.front()->getLocation());
    };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
        for (engine::Touch* touch : list) fingers_[touch->getId()] = touch->getLocation();
        // The distance must exceed 1 point because it is divided by below; two fingers that start
        // closer than that move the marker instead.
        if (fingers_.size() == 2 && title_ && pinchStartDistance_ > 1.f) {
            const float distance = fingers_.begin()->second.distance(std::next(fingers_.begin())->second);
            // Fingers that start 100 points apart at scale 1 and spread to 250 give 2.5; at 500
            // the result of 5 is held to 4.
            title_->setScale(std::clamp(pinchStartScale_ * distance / pinchStartDistance_, 0.25f, 4.f));
        } else {
            marker_->setPosition(list.front()->getLocation());
        }
    };
    // Serves lifted and cancelled touches alike, so a cancelled finger does not stay in fingers_
    // and upset the count. The marker is hidden only when the last finger has gone.
    auto lifted = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
        for (engine::Touch* touch : list) fingers_.erase(touch->getId());
        if (fingers_.empty()) marker_->setVisible(false);
    };
    touches->onTouchesEnded = lifted;
    touches->onTouchesCancelled = lifted;
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = engine::EventListenerKeyboard::create();
    // Counted on release, so holding the key down adds nothing until it is let go.
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) onBack();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    auto* tilt = engine::EventListenerAcceleration::create([this](engine::Acceleration* a, engine::Event*) {
        // The position is set outright rather than added to: an x of 0.5 shifts the grid 20 points
        // to the right, and a sample with x and y at 0 brings it back.
        tiles_->setPosition(static_cast<float>(a->x) * 40.f, static_cast<float>(a->y) * 40.f);
    });
    dispatcher->addEventListenerWithSceneGraphPriority(tilt, this);
}

void ShowcaseScene::spark(Vec2 at) {
    engine::Random& random = engine::Random::shared();
    // Values in a braced list are evaluated from left to right, so red, green and blue are drawn
    // in that order. Adding or reordering draws here changes what later users of the shared
    // generator get from the same seed.
    const engine::Color3B color{static_cast<uint8_t>(random.rangeInt(64, 255)), static_cast<uint8_t>(random.rangeInt(64, 255)),
                                static_cast<uint8_t>(random.rangeInt(64, 255))};
    engine::Node* spark = makeRectangle(18.f, 18.f, color);
    spark->setName("spark");
    spark->setAnchorPoint({0.5f, 0.5f});
    spark->setPosition(at);
    spark->setRotation(random.range(0.f, 90.f));
    addChild(spark, 4);
    auto* fly = engine::Spawn::create(engine::JumpBy::create(0.6f, {random.range(-40.f, 40.f), 0.f}, 60.f, 1),
                                      engine::FadeOut::create(0.6f));
    // The jump and the fade both last 0.6 s, then the spark removes itself; without that last step
    // each press would leave an invisible node in the scene.
    spark->runAction(engine::Sequence::create(fly, engine::RemoveSelf::create()));
}

void ShowcaseScene::onBack() {
    ++backPresses_;
    // A full turn, so the title ends at the angle it started from.
    if (title_) title_->runAction(engine::RotateBy::create(0.5f, 360.f));
    if (subtitle_) {
        subtitle_->setString("Back key pressed " + std::to_string(backPresses_) + (backPresses_ == 1 ? " time" : " times"));
    }
}

}  // namespace host
