/*
 * Drives the desktop bridge through its public calls and checks both the answers and what it
 * writes to the trace and the disk. Before a test the fixture empties a photo folder of its own
 * and makes its trace the current one; `make` then builds a bridge from a config that names just
 * the parts the test needs. Switches such as permissions start undecided or off, and the tests
 * change them through setters to follow the same bridge from state to state.
 */
#include "KORVO/KORVO_BridgeDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Trace.h"
#include "engine/render/Image.h"

namespace {

class BridgeDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder, so two tests never share one. It is
        // cleared here as well as in TearDown because an aborted run can leave pictures behind,
        // which would upset the file count below.
        photos_ = std::filesystem::temp_directory_path() /
                  ("ossavale-photos-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(photos_);
        engine::Trace::setCurrent(&trace_);
    }
    void TearDown() override {
        // The current trace is a pointer to a member of this fixture, so it is unset before the
        // fixture goes away.
        engine::Trace::setCurrent(nullptr);
        std::filesystem::remove_all(photos_);
    }
    engine::RefPtr<KORVO_BridgeDesktop> make(KORVO_BridgeDesktop::Config config) {
        return KORVO_BridgeDesktop::create(config);
    }

    std::filesystem::path photos_;
    engine::Trace trace_;
};

TEST_F(BridgeDesktopTest, OnlyWebAddressesAreHandedToTheBrowser) {
    std::vector<std::string> opened;
    // The lambda writes into `opened` by reference; `opened` is declared first and so outlives the
    // bridge.
    auto bridge = make({.urlOpener = [&](const std::string& url) { opened.push_back(url); }});
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/dinosaurs", true},
        {"HTTP://example.org", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://example.org/\n--flag", false},
        {"https://", false},
        {"http:example.org", false},
        {"", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        bridge->openURL(c.url);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    // Without a window nothing is opened, but the call is still recorded.
    auto headless = make({});
    trace_.clearLines();
    headless->openURL("https://example.org");
    ASSERT_EQ(trace_.events("bridge").size(), 1u);
    EXPECT_EQ(trace_.events("bridge")[0]["result"], false);
}

TEST_F(BridgeDesktopTest, ScreenshotsAreSavedUnderNewNamesAndBadBuffersAreRefused) {
    auto bridge = make({.photosDirectory = photos_.string()});
    std::vector<uint8_t> pixels(2 * 2 * 4);
    // Four bytes per pixel: setting bytes 0 and 3 of each gives opaque red.
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 255, pixels[i + 3] = 255;

    bridge->takeScreenshot(pixels.data(), pixels.size(), 2, 2);
    const std::string first = bridge->getLastPhotoPath();
    // The same pixels at once again: the name must differ even when neither the picture nor, most
    // likely, the second has changed.
    bridge->takeScreenshot(pixels.data(), pixels.size(), 2, 2);
    const std::string second = bridge->getLastPhotoPath();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    auto image = engine::Image::load(second);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->pixel(1, 1).r, 255);

    // 15 bytes where 2 x 2 x 4 = 16 are needed: no file is added, the last path stays, and an
    // "Error" event is traced.
    bridge->takeScreenshot(pixels.data(), pixels.size() - 1, 2, 2);
    EXPECT_EQ(bridge->getLastPhotoPath(), second);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(photos_), {}), 2);
    EXPECT_EQ(trace_.events("analytics").back()["category"], "Error");
}

TEST_F(BridgeDesktopTest, PhotoPermissionFollowsTheAnswersGiven) {
    auto bridge = make({.photoPermission = KORVO_BridgeDesktop::Permission::Ask});
    EXPECT_FALSE(bridge->isPhotoLibraryPermissionStatusDetermined(true));
    EXPECT_FALSE(bridge->hasPhotoLibraryPermission());
    const struct {
        const char* text;
        bool valid, determined, granted;
    } answers[] = {{"granted", true, true, true},
                   {"denied", true, true, false},
                   {"ask", true, false, false},
                   {"yes", false, false, false}};
    for (const auto& a : answers) {
        KORVO_BridgeDesktop::Permission permission{};
        ASSERT_EQ(KORVO_BridgeDesktop::parsePermission(a.text, permission), a.valid) << a.text;
        // A text that does not parse leaves nothing to apply, so the bridge keeps its last answer.
        if (!a.valid) continue;
        bridge->setPhotoPermission(permission);
        EXPECT_EQ(bridge->isPhotoLibraryPermissionStatusDetermined(false), a.determined) << a.text;
        EXPECT_EQ(bridge->hasPhotoLibraryPermission(), a.granted) << a.text;
    }
    EXPECT_EQ(make({.appVersion = "1.2"})->getAppVersion(), "1.2");
}

TEST_F(BridgeDesktopTest, CameraArAndResourcesStartOffAndFollowTheScript) {
    auto bridge = make({});
    EXPECT_FALSE(bridge->isCameraPermissionStatusDetermined(true));
    EXPECT_FALSE(bridge->hasCameraPermission());
    EXPECT_FALSE(bridge->ARisSupported());
    EXPECT_FALSE(bridge->checkResourcesOnDemand("art_odr", false));
    bridge->setCameraPermission(KORVO_BridgeDesktop::Permission::Denied);
    // Denied is still an answer: determined becomes true while the permission itself stays false.
    EXPECT_TRUE(bridge->isCameraPermissionStatusDetermined(true));
    EXPECT_FALSE(bridge->hasCameraPermission());
    bridge->setCameraPermission(KORVO_BridgeDesktop::Permission::Granted);
    bridge->setARSupported(true);
    bridge->setResourcesAvailable(true);
    EXPECT_TRUE(bridge->hasCameraPermission());
    EXPECT_TRUE(bridge->ARisSupported());
    EXPECT_TRUE(bridge->checkResourcesOnDemand("art_odr", false));
    const auto calls = trace_.events("bridge");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["op"], "checkResourcesOnDemand");
    EXPECT_EQ(calls.back()["result"], true);
}

}  // namespace
