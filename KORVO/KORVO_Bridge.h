#pragma once
// KORVO_Bridge: the one door from the game to the host application. The host picks the back-end at
// start (setSharedBridge): the desktop host, the Android activity through JNI, or this base class,
// which answers as a build without a host: version "1.0", permissions and optional features off.
//
// Every call is synchronous and recorded in the trace ("bridge", or "analytics" for the tracking
// calls) with its arguments and result. Answers that arrive later go through setResponse(), from
// any thread, and reach the game as "NOTIFY_ResponseMessage" on the main thread at the start of the
// next frame, never inside the call that delivered them.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "KORVO/KORVO_NotifyResponse.h"
#include "engine/base/Ref.h"

class KORVO_Bridge : public engine::Ref {
public:
    static constexpr const char* NOTIFY_RESPONSE_MESSAGE = "NOTIFY_ResponseMessage";
    static constexpr int REQUEST_PERMISSION = 6;

    static KORVO_Bridge* sharedBridge();
    // Retains `bridge`; null goes back to the hostless answers.
    static void setSharedBridge(KORVO_Bridge* bridge);
    static KORVO_Bridge* create();

    virtual bool init() { return true; }

    virtual std::string getAppVersion();
    // True when `name` is not empty and opens for reading in the writable directory.
    virtual bool existFile(const std::string& name);
    // True when `name` can be read from the game's data (the asset search paths).
    virtual bool existBundleFile(const std::string& name);
    virtual void trackScreen(const std::string& name);
    virtual void trackEvent(const std::string& category, const std::string& action, const std::string& label,
                            int value);
    // RGBA bytes, top row first; ignored (with an "Error" event) unless length = width x height x 4.
    virtual void takeScreenshot(const uint8_t* pixels, size_t length, int width, int height);
    virtual bool isPhotoLibraryPermissionStatusDetermined(bool request);
    virtual bool hasPhotoLibraryPermission();
    virtual bool isCameraPermissionStatusDetermined(bool request);
    virtual bool hasCameraPermission();
    virtual void openSettings();
    virtual bool ARisSupported();
    virtual void ARCall(int key);
    virtual void impactFeedBack(int kind);
    virtual bool checkResourcesOnDemand(const std::string& pack, bool download);
    // 2 means paused; -1 when there is no player.
    virtual int getVideoPlayerPlaybackStatus();
    virtual void playVideo();
    virtual void openURL(const std::string& url);

    // The host's late answer to a request. Permission answers (request 6, results 600 to 603) become
    // responses 4000 to 4003; anything else posts nothing. Safe from any thread.
    static void setResponse(int requestType, int result);
    // The response a host answer maps to; false when it maps to none.
    static bool responseFor(int requestType, int result, enNotifyResponse& response);

protected:
    // Whether a screenshot's buffer holds exactly its picture; reports an "Error" event when not.
    bool screenshotFits(const uint8_t* pixels, size_t length, int width, int height);
    static void recordCall(const char* operation, std::initializer_list<nlohmann::ordered_json> arguments,
                           nlohmann::ordered_json result = nullptr);
};
