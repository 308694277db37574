/*
 * Puts a desktop bridge in place for the game and turns a script's JSON answers into calls on it.
 * HostSession installs the bridge before it makes the application and uninstalls it once the
 * application has terminated, so a relaunch gets a newly created one. Without the framework, the
 * stubs at the end take over.
 */
#include "host/HostBridge.h"

#include <SDL2/SDL.h>

#if OSSAVALE_HAS_KORVO
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_BridgeDesktop.h"
#endif

namespace host {

#if OSSAVALE_HAS_KORVO

// A headless run leaves urlOpener as Config has it, so this code opens no browser there.
void HostBridge::install(const HostContext& context, const std::string& photosDirectory, bool window) {
    KORVO_BridgeDesktop::Config config;
    config.appVersion = context.appVersion;
    config.photosDirectory = photosDirectory;
    if (window) config.urlOpener = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    KORVO_Bridge::setSharedBridge(KORVO_BridgeDesktop::create(config));
}

void HostBridge::uninstall() {
    KORVO_Bridge::setSharedBridge(nullptr);
}

// The first key found decides, in the order photos, camera, ar, resources, request with result:
// {"photos": "granted", "ar": true} sets only the photo permission. On false, HostSession does not
// pass the answer on to the application.
bool HostBridge::answer(const nlohmann::json& answer, std::string& error) {
    if (answer.contains("photos")) {
        KORVO_BridgeDesktop::Permission permission;
        auto* desktop = dynamic_cast<KORVO_BridgeDesktop*>(KORVO_Bridge::sharedBridge());
        // The type test comes first because get<std::string>() throws on a non-string.
        if (!answer["photos"].is_string() ||
            !KORVO_BridgeDesktop::parsePermission(answer["photos"].get<std::string>(), permission)) {
            error = "'answer' photos is \"granted\", \"denied\" or \"ask\", not " + answer["photos"].dump();
            return false;
        }
        // The value is checked even when no desktop bridge is installed; a valid one then changes
        // nothing and still succeeds.
        if (desktop) desktop->setPhotoPermission(permission);
        return true;
    }
    if (answer.contains("camera")) {
        KORVO_BridgeDesktop::Permission permission;
        if (!answer["camera"].is_string() ||
            !KORVO_BridgeDesktop::parsePermission(answer["camera"].get<std::string>(), permission)) {
            error = "'answer' camera is \"granted\", \"denied\" or \"ask\", not " + answer["camera"].dump();
            return false;
        }
        if (auto* desktop = dynamic_cast<KORVO_BridgeDesktop*>(KORVO_Bridge::sharedBridge()))
            desktop->setCameraPermission(permission);
        return true;
    }
    for (const char* feature : {"ar", "resources"}) {
        if (!answer.contains(feature)) continue;
        if (!answer[feature].is_boolean()) {
            error = std::string("'answer' ") + feature + " is true or false, not " + answer[feature].dump();
            return false;
        }
        if (auto* desktop = dynamic_cast<KORVO_BridgeDesktop*>(KORVO_Bridge::sharedBridge())) {
            if (std::string(feature) == "ar")
                desktop->setARSupported(answer[feature].get<bool>());
            else
                desktop->setResourcesAvailable(answer[feature].get<bool>());
        }
        return true;
    }
    if (answer.contains("request") && answer.contains("result")) {
        // 6.0 is refused too, since JSON stores it as a float.
        if (!answer["request"].is_number_integer() || !answer["result"].is_number_integer()) {
            error = "'answer' request and result are whole numbers, as in {\"request\": 6, \"result\": 600}";
            return false;
        }
        KORVO_Bridge::setResponse(answer["request"].get<int>(), answer["result"].get<int>());
        return true;
    }
    // Also reached by a lone request or result, and by a value that is not an object, for which
    // contains() is false.
    error =
        "'answer' is {\"request\": n, \"result\": m}, {\"photos\" or \"camera\": \"granted\"} or "
        "{\"ar\" or \"resources\": true}, not " +
        answer.dump();
    return false;
}

#else

void HostBridge::install(const HostContext&, const std::string&, bool) {}
void HostBridge::uninstall() {}
// Succeeds whatever the answer holds, so a script runs on in a build without the framework.
bool HostBridge::answer(const nlohmann::json&, std::string&) {
    return true;
}

#endif

}  // namespace host
