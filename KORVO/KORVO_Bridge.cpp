/*
 * Gives the answers of a game that has no host and writes each call to the trace. Game code
 * reaches the current bridge through sharedBridge(), which hands out the installed one or builds
 * this base class on demand; back-ends override the virtual calls and reuse recordCall and
 * screenshotFits. Late host answers take another path: setResponse queues them for the main
 * thread, where responseFor translates them and a notification carries the result to the
 * observers.
 */
#include "KORVO/KORVO_Bridge.h"

#include <cstdio>

#include "engine/base/RefPtr.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace {

// The holder is a function-local static, so it exists from its first use whatever order other
// globals start in. The RefPtr keeps a reference, without which the autoreleased object from
// create() would not last.
engine::RefPtr<KORVO_Bridge>& installedBridge() {
    static engine::RefPtr<KORVO_Bridge> bridge;
    return bridge;
}

}  // namespace

KORVO_Bridge* KORVO_Bridge::sharedBridge() {
    auto& bridge = installedBridge();
    // This also covers a bridge removed with setSharedBridge(nullptr): the next caller gets a
    // fresh base bridge, so the result can be used without a null check.
    if (!bridge) bridge = create();
    return bridge.get();
}

void KORVO_Bridge::setSharedBridge(KORVO_Bridge* bridge) { installedBridge() = bridge; }

KORVO_Bridge* KORVO_Bridge::create() { return engine::createAutoreleased<KORVO_Bridge>(); }

// Builds one trace record with its fields in insertion order. getAppVersion, for example, gives op
// "getAppVersion", an empty args array and result "1.0". A null result means the call has no
// answer and leaves the field out; false and -1 are not null, so they are recorded.
void KORVO_Bridge::recordCall(const char* operation, std::initializer_list<nlohmann::ordered_json> arguments,
                              nlohmann::ordered_json result) {
    nlohmann::ordered_json fields{{"op", operation}, {"args", nlohmann::ordered_json::array()}};
    for (const auto& argument : arguments) fields["args"].push_back(argument);
    if (!result.is_null()) fields["result"] = std::move(result);
    engine::Trace::recordEvent("bridge", fields);
}

std::string KORVO_Bridge::getAppVersion() {
    recordCall("getAppVersion", {}, "1.0");
    return "1.0";
}

bool KORVO_Bridge::existFile(const std::string& name) {
    bool exists = false;
    // With an empty name the path would be the writable directory itself, which some platforms let
    // fopen open for reading, so it is ruled out first.
    if (!name.empty()) {
        // Plain concatenation: the writable path has to end with a separator for this to name a
        // file inside it.
        const std::string path = engine::FileUtils::getInstance().getWritablePath() + name;
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            exists = true;
            std::fclose(file);
        }
    }
    recordCall("existFile", {name}, exists);
    return exists;
}

bool KORVO_Bridge::existBundleFile(const std::string& name) {
    const bool exists = !name.empty() && engine::FileUtils::getInstance().isFileExist(name);
    recordCall("existBundleFile", {name}, exists);
    return exists;
}

void KORVO_Bridge::trackScreen(const std::string& name) {
    engine::Trace::recordEvent("analytics", {{"screen", name}});
}

void KORVO_Bridge::trackEvent(const std::string& category, const std::string& action, const std::string& label,
                              int value) {
    engine::Trace::recordEvent("analytics",
                               {{"category", category}, {"action", action}, {"label", label}, {"value", value}});
}

// The sign checks come before the casts, since a negative int would turn into a huge unsigned
// number. A 100 x 50 picture needs 100 * 50 * 4 = 20000 bytes, no more and no fewer. Even the
// largest int sides, (2^31 - 1) squared times 4, stay below 2^64.
bool KORVO_Bridge::screenshotFits(const uint8_t* pixels, size_t length, int width, int height) {
    // In 64 bits: a large width times height must not wrap around to a length that happens to match.
    const bool fits = pixels && width > 0 && height > 0 &&
                      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u == length;
    if (!fits) {
        trackEvent("Error", "takeScreenshot",
                   "length " + std::to_string(length) + " for " + std::to_string(width) + "x" + std::to_string(height),
                   0);
    }
    return fits;
}

void KORVO_Bridge::takeScreenshot(const uint8_t* pixels, size_t length, int width, int height) {
    recordCall("takeScreenshot", {length, width, height});
    // Called for its "Error" event alone: the result is not needed because this class does nothing
    // with the pixels.
    screenshotFits(pixels, length, width, height);
}

bool KORVO_Bridge::isPhotoLibraryPermissionStatusDetermined(bool request) {
    recordCall("isPhotoLibraryPermissionStatusDetermined", {request}, false);
    return false;
}

bool KORVO_Bridge::hasPhotoLibraryPermission() {
    recordCall("hasPhotoLibraryPermission", {}, false);
    return false;
}

bool KORVO_Bridge::isCameraPermissionStatusDetermined(bool request) {
    recordCall("isCameraPermissionStatusDetermined", {request}, false);
    return false;
}

bool KORVO_Bridge::hasCameraPermission() {
    recordCall("hasCameraPermission", {}, false);
    return false;
}

void KORVO_Bridge::openSettings() { recordCall("openSettings", {}); }

bool KORVO_Bridge::ARisSupported() {
    recordCall("ARisSupported", {}, false);
    return false;
}

void KORVO_Bridge::ARCall(int key) { recordCall("ARCall", {key}); }

void KORVO_Bridge::impactFeedBack(int kind) { recordCall("impactFeedBack", {kind}); }

bool KORVO_Bridge::checkResourcesOnDemand(const std::string& pack, bool download) {
    recordCall("checkResourcesOnDemand", {pack, download}, false);
    return false;
}

int KORVO_Bridge::getVideoPlayerPlaybackStatus() {
    recordCall("getVideoPlayerPlaybackStatus", {}, -1);
    return -1;
}

void KORVO_Bridge::playVideo() { recordCall("playVideo", {}); }

void KORVO_Bridge::openURL(const std::string& url) { recordCall("openURL", {url}); }

// The offset from 600 is added to the first response, so 602 gives
// NotifyResponsePhotoLibraryGranted + 2, which is 4002. This relies on the four responses being
// consecutive and in the same order as the host's results. When it returns false, `response` is
// left as it was.
bool KORVO_Bridge::responseFor(int requestType, int result, enNotifyResponse& response) {
    if (requestType != REQUEST_PERMISSION || result < 600 || result > 603) return false;
    response = static_cast<enNotifyResponse>(NotifyResponsePhotoLibraryGranted + (result - 600));
    return true;
}

void KORVO_Bridge::setResponse(int requestType, int result) {
    // Hosts answer from their own threads; observers run on the main thread only.
    engine::Director::getInstance()->getScheduler()->performInMainThread([requestType, result] {
        enNotifyResponse response = NotifyResponseNone;
        const bool posts = responseFor(requestType, result, response);
        nlohmann::ordered_json fields{{"request", requestType}, {"result", result}};
        if (posts) fields["response"] = static_cast<int>(response);
        // Every answer is recorded, also one that maps to no response; such a record has no
        // "response" field. Recording comes before posting, so the trace shows the answer ahead of
        // whatever the observers do with it.
        engine::Trace::recordEvent("bridge answer", fields);
        if (posts) {
            engine::NotificationCenter::getInstance()->postNotification(NOTIFY_RESPONSE_MESSAGE,
                                                                        KORVO_NotifyResponse::create(response));
        }
    });
}
