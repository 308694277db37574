#pragma once
// A stage for overlay tests (panels, message boxes, the pause box): a running scene holding a
// page that logs every touch, back key and overlay selector it gets; the game's search paths
// pointed at a temporary folder of tiny pictures and sounds; sounds timed by the game clock and
// recorded in a trace with the overlays shown and removed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Layer.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/TouchInput.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "KORVO_StageFixture.h"

// The layer overlays are opened on: logs under "page" what reaches it, and is the target of the
// overlays' selectors, logged by their names.
class OverlayTestPage : public KORVO_Layer {
public:
    static OverlayTestPage* create(std::vector<std::string>* log) {
        auto* page = new OverlayTestPage();
        page->log_ = log;
        if (!page->init()) {
            delete page;
            return nullptr;
        }
        page->enableSingleTouch(DispatchByNode);
        page->autorelease();
        return page;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        log_->push_back("page touch");
        return true;
    }
    void onKeyReleased(engine::KeyCode key, engine::Event*) override {
        if (key == engine::KeyCode::Back) log_->push_back("page back key");
    }
    void yes(engine::Ref*) { log_->push_back("yes"); }
    void no(engine::Ref*) { log_->push_back("no"); }
    void timeout(engine::Ref*) { log_->push_back("timeout"); }
    void closed(engine::Ref*) { log_->push_back("closed"); }
    void play(engine::Ref*) { log_->push_back("play"); }
    void back(engine::Ref*) { log_->push_back("back"); }
    std::string getDescription() const override { return "OverlayTestPage"; }

private:
    std::vector<std::string>* log_ = nullptr;
};

class OverlayFixture : public KorvoStage {
protected:
    void SetUp() override {
        KorvoStage::SetUp();
        for (const char* name : {"tap2_fase1.mp3", "tap2_fase2.mp3", "boing.mp3"}) sound(name);
        picture("ui_bckgrayalpha.png", 8, 8, {0, 0, 0, 128});
        picture("popupmessage.png", 200, 100, {250, 240, 220, 255});
        picture("btnok.png", 40, 20, {0, 200, 0, 255});
        picture("btncancel.png", 40, 20, {200, 0, 0, 255});
        picture("pause_background.png", 100, 80, {200, 160, 80, 255});
        picture("pause_btnPlay.png", 30, 30, {0, 0, 200, 255});
        picture("pause_btnBack.png", 30, 20, {200, 0, 200, 255});
        KORVO_AudioEngine::sharedInstance()->setBackgroundMusicVolume(0.2f);
        page_ = OverlayTestPage::create(&log_);
        ASSERT_NE(page_, nullptr);
        scene_->addChild(page_);
        frames(0.1f);
        trace_.clearLines();
    }
    // The world point at the middle of a node.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    void backKey() {
        engine::EventKeyboard pressed(engine::KeyCode::Back, true);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&pressed);
        engine::EventKeyboard released(engine::KeyCode::Back, false);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
    }

    // "shown Class tag" / "removed Class tag", in order.
    std::vector<std::string> overlays() const {
        std::vector<std::string> lines;
        for (const auto& event : trace_.events("overlay"))
            lines.push_back(event.value("action", "") + " " + event.value("class", "") + " " +
                            std::to_string(event.value("tag", 0)));
        return lines;
    }
    std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

    OverlayTestPage* page_ = nullptr;
    std::vector<std::string> log_;
};
