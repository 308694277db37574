/*
 * Gives tests of the puzzle page their assets, a driven clock and helpers for touch input and
 * trace reading. SetUp() prepares the stage before a page exists. build() or buildReady() must
 * then fill page_, because piece() and dragPiece() dereference it. The touch helpers send one
 * event and run one frame, and analytics() and soundTimes() filter what the trace has recorded
 * since it was last cleared.
 */
#pragma once
// A stage for the puzzle page: a folder of tiny assets (a 200 x 100 picture "1.png" cut into four
// 100 x 50 pieces, the layout "1-ipad-normal.xml", the landscape layers, the scenery and the
// sounds), the wall clock fixed, sounds and analytics recorded in a trace. build() makes the page
// of dinosaur 1 through the game's scene factory and runs it until it takes input.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "KORVO/KORVO_StageFixture.h"
#include "KORVO/KORVO_TouchObjectShadow.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/GameManager.h"
#include "game/puzzle/puzzlePageLayer.h"

class PuzzlePageFixture : public KorvoStage {
protected:
    // The fraction .25 is exact in a double at this size, so comparing against it needs no
    // rounding allowance.
    static constexpr double kClock = 1800000000.25;  // whole second 1800000000

    void SetUp() override {
        KorvoStage::SetUp();
        for (const char* name : {"servicebell.mp3", "piecetap.mp3", "wow.mp3", "GlitterShort.mp3", "ding.mp3",
                                 "ding2.mp3", "1.mp3", "prof_anim.mp3", "uovo_rotto_anim.mp3", "uovo_occhi_anim2.mp3",
                                 "cocco_anim.mp3", "camaleont_anim.mp3", "ptero_anim2.mp3", "vulcano_anim.mp3",
                                 "fulmine_anim.mp3", "nuvola_anim.mp3", "tap2_fase1.mp3", "tap2_fase2.mp3"})
            sound(name, 0.3);
        picture("1.png", 200, 100, {200, 120, 40, 255});
        for (int k = 1; k <= 4; ++k) picture("1_" + std::to_string(k) + ".png", 100, 50, {40, 160, 40, 255});
        // Corners 100 apart across and 50 apart the other way tile the 200 x 100 picture exactly
        // with four 100 x 50 pieces.
        writeLayout({{0, 0}, {100, 0}, {0, 50}, {100, 50}}, 0.5, 0);
        picture("bg_puzzle1.png", 512, 200, {0, 0, 0, 0});
        picture("bg_puzzle2.png", 700, 360, {0, 0, 0, 0});
        picture("bg_puzzle3.png", 442, 384, {0, 0, 0, 0});
        picture("bg_puzzle5.png", 1024, 250, {0, 0, 0, 0});
        picture("bg_puzzle6.png", 16, 16, {120, 200, 240, 255});
        picture("bg_white.png", 8, 8, {255, 255, 255, 255});
        picture("btn_back.png", 100, 100, {240, 140, 20, 255});
        picture("btn_paint.png", 100, 100, {140, 80, 200, 255});
        for (const char* name : {"anim_prof.png",
                                 "anim_uovo1.png",
                                 "anim_uovo2.png",
                                 "anim_uovo3.png",
                                 "anim_uovo4.png",
                                 "anim_uovo5.png",
                                 "anim_uovo_guscio.png",
                                 "anim_uovo_ombra.png",
                                 "anim_cocco1.png",
                                 "anim_cocco2.png",
                                 "anim_lucertola1.png",
                                 "anim_lucertola2.png",
                                 "anim_lucertola_occhi_sx.png",
                                 "anim_lucertola_occhio_dx.png",
                                 "anim_ptero.png",
                                 "anim_lapilli1.png",
                                 "anim_lapilli2.png",
                                 "anim_lapilli3.png",
                                 "nuvola.png",
                                 "nuvola1.png",
                                 "nuvola2.png",
                                 "nuvola3.png",
                                 "nuvola4.png",
                                 "fire2.png"})
            picture(name, 40, 40, {90, 90, 90, 255});
        // The director's total time is read afresh at each call, so trace times follow the stepped
        // frames and not the machine's real clock.
        trace_.setTimeSource([] { return engine::Director::getInstance()->getTotalTime(); });
        engine::Director::getInstance()->setWinSize({1280.f, 800.f});
        engine::Director::getInstance()->setWallClockStart(kClock);
    }

    // The layout of dinosaur 1: piece corners, the scale of every shape, the offset in percent.
    void writeLayout(const std::vector<engine::Vec2>& corners, double scale, int offsetY) {
        // The corner entries are written without keys, so their order in the vector is all that
        // tells one piece from another.
        std::string xml = "<plist version=\"1.0\"><dict><dict><integer>0</integer><integer>0</integer><dict>";
        for (const engine::Vec2& c : corners)
            xml += "<dict><integer>" + std::to_string(c.x) + "</integer><integer>" + std::to_string(c.y) +
                   "</integer></dict>";
        // The same text, "0.500000" for 0.5, goes under all three screen ratios, so the scale does
        // not depend on which ratio the page picks.
        const std::string s = std::to_string(scale);
        xml += "</dict></dict><puzzle><scala_4_3>" + s + "</scala_4_3><scala_16_10>" + s +
               "</scala_16_10><scala_16_9>" + s + "</scala_16_9><offsetY>" + std::to_string(offsetY) +
               "</offsetY></puzzle><customParameters><alim_type>1</alim_type></customParameters></dict></plist>";
        // The temporary stream closes at the end of this statement, so the layout is complete on
        // disk before a page reads it. A second call replaces the file, which lets a test change
        // the layout before build().
        std::ofstream(dir_ / "1-ipad-normal.xml") << xml;
    }

    // The key is set before the factory is asked for the scene. A null scene is reported with
    // EXPECT because ASSERT macros need a void function; the method then returns null and leaves
    // page_ as it was.
    puzzlePageLayer* build() {
        GameManager::sharedInstance()->setKey(1);
        engine::Scene* scene = GameManager::sharedInstance()->getScene(GameManager::ScenePuzzle, false);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Director::getInstance()->replaceScene(scene);
        step(1);
        // The page has to be the scene's first child; a child of another type there makes page_
        // null.
        page_ = dynamic_cast<puzzlePageLayer*>(scene->getChildren().front());
        return page_;
    }
    // Builds the page and waits out the opening scatter.
    puzzlePageLayer* buildReady() {
        build();
        frames(1.6f);
        // Drops what the opening recorded, so a test sees just the events it causes itself.
        trace_.clearLines();
        return page_;
    }
    // Counts frames of a fixed 1/60 s, whereas frames() takes seconds: step(60) advances the game
    // by one second.
    static void step(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.0 / 60.0);
    }
    // k counts from 1 like the piece file names, so piece(1) is element 0 and k = 0 would wrap to
    // a huge index.
    KORVO_TouchObjectShadow* piece(int k) const { return page_->getPieces().at(static_cast<size_t>(k - 1)); }
    // The position is in the parent's space and dragPiece() sends it as a touch point unchanged,
    // so the two spaces must coincide.
    static engine::Vec2 centre(const engine::Node* node) { return node->getPosition(); }

    // Finger 1 down on `at`, then moved to each point in turn, one frame apart.
    void press(engine::Vec2 at, int64_t finger = 1) {
        input_.touchDown(finger, at);
        step(1);
    }
    void moveTo(engine::Vec2 at, int64_t finger = 1) {
        input_.touchMove(finger, at);
        step(1);
    }
    void release(engine::Vec2 at, int64_t finger = 1) {
        input_.touchUp(finger, at);
        step(1);
    }
    // Drags piece k from its centre so that its centre ends at `to`.
    void dragPiece(int k, engine::Vec2 to) {
        // Pressing on the centre leaves no offset between finger and piece, which is why the
        // finger's target can double as the target of the centre.
        const engine::Vec2 from = centre(piece(k));
        press(from);
        moveTo(to);
        release(to);
    }
    // Events without a category read as "" and are passed over. The matches are copies, so they
    // outlast a later clearing of the trace.
    std::vector<nlohmann::json> analytics(const std::string& category) const {
        std::vector<nlohmann::json> found;
        for (const auto& event : trace_.events("analytics"))
            if (event.value("category", "") == category) found.push_back(event);
        return found;
    }
    // Lists the play times of one file in trace order; the size of the list is the number of
    // plays. Matching events must carry "t", which has no default here.
    std::vector<double> soundTimes(const std::string& file) const {
        std::vector<double> times;
        for (const auto& event : trace_.events("sound"))
            if (event.value("action", "") == "play" && event.value("file", "") == file) times.push_back(event["t"]);
        return times;
    }

    // Borrowed, not owned, and null until build() has run.
    puzzlePageLayer* page_ = nullptr;
};
