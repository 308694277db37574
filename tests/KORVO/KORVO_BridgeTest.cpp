/*
 * Tests the base bridge with no host behind it: default answers, file lookups, analytics records
 * and the mapping of host results to response notifications. Calls are checked by their return
 * values and by the events they leave in the fixture's trace. Notifications need a turn of the
 * Director's main loop before they reach an observer.
 */
#include "KORVO/KORVO_Bridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace {

class BridgeTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("ossavale-bridge-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        // FileUtils is shared by the whole process, so the writable path is remembered here and
        // put back in TearDown.
        savedWritable_ = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath((dir_ / "data").string());
        engine::FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        engine::Trace::setCurrent(&trace_);
    }
    void TearDown() override {
        // The trace goes first, so the rest of the teardown is not recorded in it. The directory
        // goes last, once neither the writable path nor the search paths point into it.
        engine::Trace::setCurrent(nullptr);
        engine::Director::reset();
        engine::FileUtils::getInstance().setWritablePath(savedWritable_);
        engine::FileUtils::getInstance().setSearchPaths({""});
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::string savedWritable_;
    engine::Trace trace_;
};

TEST_F(BridgeTest, WithoutAHostEveryQueryAnswersTheDefault) {
    KORVO_Bridge* bridge = KORVO_Bridge::sharedBridge();
    EXPECT_EQ(bridge->getAppVersion(), "1.0");
    EXPECT_FALSE(bridge->isPhotoLibraryPermissionStatusDetermined(true));
    EXPECT_FALSE(bridge->hasPhotoLibraryPermission());
    EXPECT_FALSE(bridge->isCameraPermissionStatusDetermined(true));
    EXPECT_FALSE(bridge->hasCameraPermission());
    EXPECT_FALSE(bridge->ARisSupported());
    EXPECT_FALSE(bridge->checkResourcesOnDemand("art_odr", true));
    EXPECT_EQ(bridge->getVideoPlayerPlaybackStatus(), -1);

    const auto calls = trace_.events("bridge");
    // One trace event per query, in call order. Index 6 is therefore checkResourcesOnDemand, the
    // seventh call, picked because it has arguments of two types to record.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[6]["op"], "checkResourcesOnDemand");
    EXPECT_EQ(calls[6]["args"], nlohmann::json::parse(R"(["art_odr", true])"));
    EXPECT_EQ(calls[6]["result"], false);
}

// existFile looks in the writable directory and existBundleFile in the search paths. The fixture
// keeps the two apart: `data` is writable, and its parent is the search path. Localized_en lies in
// the parent, so just the bundle check finds it.
TEST_F(BridgeTest, FileChecksLookInTheirOwnPlaces) {
    std::ofstream(dir_ / "data" / "found_dinosauro.xml") << "<dinosauri/>";
    std::ofstream(dir_ / "Localized_en") << "\"a\" = \"b\";";
    KORVO_Bridge* bridge = KORVO_Bridge::sharedBridge();
    EXPECT_TRUE(bridge->existFile("found_dinosauro.xml"));
    EXPECT_FALSE(bridge->existFile("Localized_en")) << "game data is not in the writable directory";
    EXPECT_FALSE(bridge->existFile(""));
    EXPECT_FALSE(bridge->existFile("missing.xml"));
    EXPECT_TRUE(bridge->existBundleFile("Localized_en"));
    EXPECT_FALSE(bridge->existBundleFile("Localized_it"));
    EXPECT_FALSE(bridge->existBundleFile(""));
}

// Both kinds of tracking end up in the same "analytics" channel and keep their order; a screen and
// an event differ by the fields they carry.
TEST_F(BridgeTest, TrackingGoesToTheTraceAsAnalytics) {
    KORVO_Bridge* bridge = KORVO_Bridge::sharedBridge();
    bridge->trackScreen("Map");
    bridge->trackEvent("Error", "ArchMap", "missing", 3);
    const auto events = trace_.events("analytics");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["screen"], "Map");
    EXPECT_EQ(events[1]["action"], "ArchMap");
    EXPECT_EQ(events[1]["value"], 3);
}

TEST_F(BridgeTest, HostAnswersMapToResponsesAndArePostedNextFrame) {
    struct Case {
        int request, result;
        bool posts;
        int response;
    };
    // For request 6, results 600 to 603 become responses 4000 to 4003. The rows with 599 and 604
    // test just outside that range, and those with 7 and -1 pair a valid result with another
    // request. None of these four posts anything.
    const Case cases[] = {{6, 600, true, 4000}, {6, 601, true, 4001}, {6, 602, true, 4002}, {6, 603, true, 4003},
                          {6, 604, false, 0},   {6, 599, false, 0},   {7, 600, false, 0},   {-1, 600, false, 0}};
    struct Observer : engine::Ref {};
    // Serves purely as the identity under which the callback is registered and later removed.
    Observer observer;
    std::vector<int> received;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer,
        [&](engine::Ref* object) {
            received.push_back(static_cast<KORVO_NotifyResponse*>(object)->getResponse());
        },
        KORVO_Bridge::NOTIFY_RESPONSE_MESSAGE);
    for (const Case& c : cases) {
        enNotifyResponse response = NotifyResponseNone;
        EXPECT_EQ(KORVO_Bridge::responseFor(c.request, c.result, response), c.posts);
        // The response is compared only when one is due; the 0 in the other rows is a filler.
        if (c.posts) {
            EXPECT_EQ(response, c.response);
        }

        received.clear();
        KORVO_Bridge::setResponse(c.request, c.result);
        EXPECT_TRUE(received.empty()) << "never inside the host's call";
        // Delivery waits for the next frame, so one turn of the loop must bring exactly one
        // notification, or none for a refused pair.
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        EXPECT_EQ(received.size(), c.posts ? 1u : 0u) << c.request << "/" << c.result;
    }
    // The callback refers to `received` on this stack, so it must not stay registered in the
    // shared notification centre after the test returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

}  // namespace
