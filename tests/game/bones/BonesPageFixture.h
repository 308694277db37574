#pragma once
// The bones page on the generated asset pack, with its own writable folder and a desktop bridge,
// and the finger moves that take a bone out of the tray and put it in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_BridgeDesktop.h"
#include "engine/platform/Settings.h"
#include "game/GameManager.h"
#include "game/bones/BonesPageLayer.h"
#include "game/bones/BonesStage.h"
#include "game/bones/CharacterNode.h"
#include "game/bones/ScrollViewLayer.h"

class BonesPageFixture : public BonesStage {
protected:
    void SetUp() override {
        BonesStage::SetUp();
        pack_ = std::string(OSSAVALE_BINARY_DIR) + "/assets";
        if (!std::filesystem::exists(pack_ + "/imageData.xml")) GTEST_SKIP() << "no generated pack in " << pack_;
        std::filesystem::create_directories(dir_ / "data");
        engine::FileUtils::getInstance().setSearchPaths({dir_.string() + "/", pack_ + "/"});
        engine::FileUtils::getInstance().setWritablePath((dir_ / "data").string());
        engine::Settings::getInstance().reloadFromDisk();
        KORVO_BridgeDesktop::Config config;
        bridge_ = KORVO_BridgeDesktop::create(config);
        KORVO_Bridge::setSharedBridge(bridge_);
        GameManager::sharedInstance()->setNextPosPedina(5);
    }
    void TearDown() override {
        KORVO_Bridge::setSharedBridge(nullptr);
        BonesStage::TearDown();
    }
    BonesPageLayer* open(int key, engine::Size window = {1024.f, 768.f}) {
        engine::Director::getInstance()->setWinSize(window);
        GameManager::sharedInstance()->setKey(key);
        page_ = BonesPageLayer::create();
        EXPECT_NE(page_, nullptr);
        if (!page_) return nullptr;
        // As the scene factory shows it without a curtain: interactive at once.
        page_->setEnablePageLayerAnimationOnEnter(false);
        scene_->addChild(page_);
        frames(0.1f);
        return page_;
    }
    ScrollViewLayer* tray() const { return page_->getBoneTray(); }
    const std::vector<KORVO_TouchObject*>& thumbnails() const { return tray()->getImages(); }
    // Scrolls the tray so that the thumbnail is in view, and gives its world centre.
    engine::Vec2 bringIntoView(KORVO_TouchObject* thumbnail) {
        const float viewHeight = tray()->getViewSize().height;
        tray()->setContentOffset({0.f, viewHeight / 2.f - thumbnail->getPositionY()}, false);
        return thumbnail->getParent()->convertToWorldSpace(thumbnail->getPosition());
    }
    // Down on the thumbnail and two sideways steps: the second one brings the bone out.
    engine::Vec2 takeOut(KORVO_TouchObject* thumbnail, int64_t finger = 1) {
        const engine::Vec2 at = bringIntoView(thumbnail);
        input_.touchDown(finger, at);
        input_.touchMove(finger, at + engine::Vec2{-8.f, 0.f});
        input_.touchMove(finger, at + engine::Vec2{-16.f, 0.f});
        return at + engine::Vec2{-16.f, 0.f};
    }
    // The world point at which the dragged bone's top-left corner is `offset` from its place.
    engine::Vec2 placeOf(DressObject* bone, engine::Vec2 offset = {}) const {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        const engine::Size size = bone->getContentSize();
        const engine::Vec2 target = bone->getFinalPosition();
        const engine::Vec2 node{target.x - window.width / 2.f + 0.9f * size.width + offset.x,
                                target.y - window.height / 2.f - size.height + 0.1f * size.height + offset.y};
        return page_->getCharacter()->convertToWorldSpace(node);
    }
    // Takes the thumbnail's bone out and lets it go at its place; false when no bone came out.
    bool place(KORVO_TouchObject* thumbnail, int64_t finger = 1) {
        const engine::Vec2 from = takeOut(thumbnail, finger);
        DressObject* bone = page_->getCurrentDress();
        if (!bone) {
            input_.touchUp(finger, from);
            return false;
        }
        const engine::Vec2 to = placeOf(bone);
        input_.touchMove(finger, (from + to) * 0.5f);
        input_.touchMove(finger, to);
        input_.touchUp(finger, to);
        return true;
    }
    // Every front thumbnail not yet used, in tray order.
    std::vector<KORVO_TouchObject*> openThumbnails() const {
        std::vector<KORVO_TouchObject*> open;
        for (KORVO_TouchObject* thumbnail : thumbnails())
            if (!thumbnail->getLocked() && thumbnail->getLocalZOrder() == ScrollViewLayer::FRONT_Z)
                open.push_back(thumbnail);
        return open;
    }
    size_t count(const std::string& sound) const {
        size_t n = 0;
        for (const std::string& file : sounds()) n += file == sound;
        return n;
    }
    size_t bridgeCalls(const std::string& op) const {
        size_t n = 0;
        for (const auto& call : trace_.events("bridge")) n += call.value("op", "") == op;
        return n;
    }

    std::string pack_;
    KORVO_BridgeDesktop* bridge_ = nullptr;
    BonesPageLayer* page_ = nullptr;
};
