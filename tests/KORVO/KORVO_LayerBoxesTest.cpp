// The message box and the pause panel as a layer opens them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KORVO/KORVO_Layer.h"
#include "KORVO/KORVO_MessageBox.h"
#include "KORVO/KORVO_PauseBox.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Trace.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLTestContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using engine::Director;

namespace {

// Overrides the button and box handlers to append one word each to the test's log, so a test can
// check both which calls reached the layer and in what order.
class OpenerLayer : public KORVO_Layer {
public:
    // The layer keeps just a pointer to the log, so the log must outlive it. The result is
    // autoreleased: it has to be given a parent or be retained to last.
    static OpenerLayer* create(std::vector<std::string>* log) {
        auto* layer = new OpenerLayer();
        layer->log_ = log;
        return engine::initAutoreleased(layer);
    }
    void pauseBtnPlayClick(engine::Ref*) override { log_->push_back("play"); }
    void pauseBtnBackClick(engine::Ref*) override { log_->push_back("back"); }
    void eventTimeoutMessageBox(engine::Ref*) override { log_->push_back("timeout"); }
    // The base handler still runs after the logging, because the tests also check its effect, such
    // as getmbox() turning null.
    void eventCloseMessageBox(engine::Ref* sender) override {
        log_->push_back("close");
        KORVO_Layer::eventCloseMessageBox(sender);
    }
    std::string getDescription() const override { return "OpenerLayer"; }

private:
    std::vector<std::string>* log_ = nullptr;
};

class LayerBoxesTest : public GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        Director::getInstance()->setWinSize({1024.f, 768.f});
        // The process id keeps test processes that run side by side out of each other's directory,
        // and the removal clears what an earlier run may have left.
        dir_ = std::filesystem::temp_directory_path() / ("ossavale-layer-boxes-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Plain pictures under the names the boxes ask for. Without them no box is made, as the
        // last test shows.
        const struct {
            const char* name;
            int width, height;
        } pictures[] = {{"ui_bckgrayalpha.png", 8, 8}, {"popupmessage.png", 200, 100},
                        {"btnok.png", 40, 20},         {"pause_background.png", 100, 80},
                        {"pause_btnPlay.png", 30, 30}, {"pause_btnBack.png", 30, 20}};
        for (const auto& p : pictures) {
            engine::Image image(p.width, p.height);
            image.fill({180, 160, 120, 255});
            ASSERT_TRUE(image.saveToPng((dir_ / p.name).string()));
        }
        engine::FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        engine::FontLibrary::getInstance().setAlias("LuckiestGuy.ttf", "DejaVu Sans");
        engine::Trace::setCurrent(&trace_);
        scene_ = engine::Scene::create();
        Director::getInstance()->runWithScene(scene_);
        opener_ = OpenerLayer::create(&log_);
        scene_->addChild(opener_);
    }
    // The trace is detached first because it is a member of the fixture and must not stay current
    // after the fixture is gone. The search path goes back to the default before the directory is
    // deleted.
    void TearDown() override {
        engine::Trace::setCurrent(nullptr);
        engine::FontLibrary::getInstance().clearAliases();
        GLTestContext::TearDown();
        engine::FileUtils::getInstance().setSearchPaths({""});
        std::filesystem::remove_all(dir_);
    }
    // Runs whole frames of 1/60 s. Adding 0.5 rounds to the nearest count, so 1.2 s is 72 frames
    // even if the float product falls slightly short.
    static void step(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i)
            Director::getInstance()->mainLoop(1 / 60.f);
    }
    // Null both when the layer remembers no box and when the node it remembers is of another type.
    KORVO_MessageBox* shownBox() const { return dynamic_cast<KORVO_MessageBox*>(opener_->getmbox()); }

    std::filesystem::path dir_;
    engine::Trace trace_;
    engine::Scene* scene_ = nullptr;
    OpenerLayer* opener_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(LayerBoxesTest, AMessageBoxWithOKAndASecondOneReplacingIt) {
    // Zero seconds means no time-out, and such a box gets an OK button. The last argument is the
    // tag, checked below.
    opener_->showMessageBox("first", 0, "", false, false, 77);
    KORVO_MessageBox* first = shownBox();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), opener_);
    EXPECT_EQ(first->getLocalZOrder(), KORVO_Layer::MESSAGE_BOX_Z);
    EXPECT_EQ(first->getTag(), 77);
    EXPECT_NE(first->getYesButton(), nullptr) << "the OK button";
    EXPECT_EQ(first->getNoButton(), nullptr);
    // Holds the first box so that its parent can still be asked for after the layer has dropped
    // it.
    engine::RefPtr<KORVO_MessageBox> keep(first);

    opener_->showMessageBox("second", 0, "", false, false);
    KORVO_MessageBox* second = shownBox();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr) << "the first box is taken away";
    EXPECT_EQ(second->getTag(), KORVO_Layer::MESSAGE_BOX_TAG);
    EXPECT_EQ(opener_->getChildrenCount(), 1u);

    // The handler is called directly instead of through a tap. The layer forgets the box at once,
    // but the box stays its child until the closing has ended, hence the second of frames before
    // the count.
    second->onBtnYesClick(nullptr);
    EXPECT_EQ(opener_->getmbox(), nullptr) << "forgotten when it starts closing";
    step(1.f);
    EXPECT_EQ(opener_->getChildrenCount(), 0u);
    // One entry for two boxes: replacing the first did not go through the close handler.
    EXPECT_EQ(log_, (std::vector<std::string>{"close"}));
}

TEST_F(LayerBoxesTest, ABoxThatTimesOutLeavesNothingDangling) {
    opener_->showMessageBox("wait", 2, "", false, false);
    KORVO_MessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getYesButton(), nullptr) << "no button on a box that closes by itself";
    // Three seconds cover the two of the delay and the closing after it.
    step(3.f);
    EXPECT_EQ(opener_->getChildrenCount(), 0u);
    EXPECT_EQ(opener_->getmbox(), nullptr);
    opener_->showMessageBox("again", 0, "", false, false);
    EXPECT_NE(shownBox(), nullptr);
}

TEST_F(LayerBoxesTest, ATimeOutWithATextReachesTheLayer) {
    // The last argument asks for an OK button after the time-out. 72 frames pass the one-second
    // delay, and the box then stays until it is clicked.
    opener_->showMessageBox("wait", 1, "too late", false, true);
    step(1.2f);
    EXPECT_EQ(log_, (std::vector<std::string>{"timeout"}));
    ASSERT_NE(shownBox(), nullptr) << "still shown, waiting for OK";
}

TEST_F(LayerBoxesTest, ABoxThatMustCloseItsPanelTakesThePanelAway) {
    // The panel is a second layer inside the opener and writes to the same log. The fourth
    // argument makes the box close the panel it belongs to.
    OpenerLayer* panel = OpenerLayer::create(&log_);
    opener_->addChild(panel);
    panel->showMessageBox("bye", 0, "", true, false);
    ASSERT_NE(dynamic_cast<KORVO_MessageBox*>(panel->getmbox()), nullptr);
    dynamic_cast<KORVO_MessageBox*>(panel->getmbox())->onBtnYesClick(nullptr);
    // Checked before any frame runs: the panel goes when the closing starts, not when it ends. The
    // frames after this show that no second close follows.
    EXPECT_EQ(opener_->getChildrenCount(), 0u) << "the panel left with its box";
    step(1.f);
    EXPECT_EQ(log_, (std::vector<std::string>{"close"}));
}

TEST_F(LayerBoxesTest, ThePausePanelIsRoutedToTheLayer) {
    opener_->showPausePanel();
    auto* pause = dynamic_cast<KORVO_PauseBox*>(opener_->getChildByTag(KORVO_Layer::PAUSE_PANEL_TAG));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), KORVO_Layer::PAUSE_PANEL_Z);
    // The panel gets 72 frames before Back is clicked and another second to close, after which its
    // tag must find nothing.
    step(1.2f);
    pause->onBtnBackClick(nullptr);
    step(1.f);
    EXPECT_EQ(log_, (std::vector<std::string>{"back"}));
    EXPECT_EQ(opener_->getChildByTag(KORVO_Layer::PAUSE_PANEL_TAG), nullptr) << "closed";
}

TEST_F(LayerBoxesTest, WithoutItsPicturesNoBoxIsShown) {
    // Points the search at a directory that SetUp did not create, so none of the pictures can be
    // found. TearDown resets the path.
    engine::FileUtils::getInstance().setSearchPaths({(dir_ / "none").string() + "/"});
    opener_->showMessageBox("hello", 0, "", false, false);
    opener_->showPausePanel();
    EXPECT_EQ(opener_->getmbox(), nullptr);
    EXPECT_EQ(opener_->getChildrenCount(), 0u);
}

}  // namespace
