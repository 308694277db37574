/*
 * Checks that scripted JSON answers given to the host change what the game reads from its platform
 * bridge. An answer goes in through HostBridge::answer, and its effect is read back through the
 * shared KORVO_Bridge, all within the test's own process. The fixture installs the host bridge
 * before each test and uninstalls it afterwards, so the starting values can be checked too.
 */
#include "host/HostBridge.h"

#include <gtest/gtest.h>

#include "KORVO/KORVO_Bridge.h"

namespace {

using nlohmann::json;

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { host::HostBridge::install(host::HostContext{}, "", false); }
    void TearDown() override { host::HostBridge::uninstall(); }
    static KORVO_Bridge* bridge() { return KORVO_Bridge::sharedBridge(); }
};

TEST_F(HostBridgeTest, CameraArAndResourceAnswersReachTheBridge) {
    EXPECT_FALSE(bridge()->isCameraPermissionStatusDetermined(false));
    EXPECT_FALSE(bridge()->ARisSupported());
    EXPECT_FALSE(bridge()->checkResourcesOnDemand("art_odr", false));
    std::string error;
    ASSERT_TRUE(host::HostBridge::answer(json{{"camera", "granted"}}, error)) << error;
    ASSERT_TRUE(host::HostBridge::answer(json{{"ar", true}}, error)) << error;
    ASSERT_TRUE(host::HostBridge::answer(json{{"resources", true}}, error)) << error;
    EXPECT_TRUE(bridge()->isCameraPermissionStatusDetermined(false));
    EXPECT_TRUE(bridge()->hasCameraPermission());
    EXPECT_TRUE(bridge()->ARisSupported());
    EXPECT_TRUE(bridge()->checkResourcesOnDemand("art_odr", false));
    ASSERT_TRUE(host::HostBridge::answer(json{{"camera", "denied"}}, error)) << error;
    // A refusal is also a decision: the status stays determined while the permission itself is
    // gone.
    EXPECT_TRUE(bridge()->isCameraPermissionStatusDetermined(false));
    EXPECT_FALSE(bridge()->hasCameraPermission());
}

TEST_F(HostBridgeTest, MalformedAnswersAreRefusedWithTheirForm) {
    const struct {
        json answer;
        const char* says;
    } cases[] = {{json{{"camera", "maybe"}}, "camera is \"granted\", \"denied\" or \"ask\""},
                 {json{{"camera", 1}}, "camera is"},
                 {json{{"ar", "yes"}}, "ar is true or false"},
                 {json{{"resources", 1}}, "resources is true or false"},
                 {json{{"wifi", true}}, "{\"ar\" or \"resources\": true}"}};
    for (const auto& c : cases) {
        // Fresh for each case, so an earlier message cannot satisfy a later check.
        std::string error;
        EXPECT_FALSE(host::HostBridge::answer(c.answer, error)) << c.answer.dump();
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The refused "yes" must not have switched AR on.
    EXPECT_FALSE(bridge()->ARisSupported());
}

}  // namespace
