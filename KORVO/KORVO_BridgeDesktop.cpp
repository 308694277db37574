/*
 * Answers the game's questions to its host from a copy of the settings, which the header's setters
 * may change while the game runs. Each bridge call is recorded before it has any other effect, so
 * refused screenshots and addresses are traced too. Two calls reach outside the program: a
 * screenshot is checked, numbered and written as a PNG, and an address is vetted and passed to the
 * opener.
 */
#include "KORVO/KORVO_BridgeDesktop.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/Image.h"

KORVO_BridgeDesktop* KORVO_BridgeDesktop::create(const Config& config) {
    return engine::initAutoreleased(new KORVO_BridgeDesktop(), config);
}

bool KORVO_BridgeDesktop::init(const Config& config) {
    config_ = config;
    return true;
}

// The match is exact and case-sensitive; on false, `permission` keeps its old value.
bool KORVO_BridgeDesktop::parsePermission(const std::string& text, Permission& permission) {
    if (text == "granted")
        permission = Permission::Granted;
    else if (text == "denied")
        permission = Permission::Denied;
    else if (text == "ask")
        permission = Permission::Ask;
    else
        return false;
    return true;
}

std::string KORVO_BridgeDesktop::getAppVersion() {
    recordCall("getAppVersion", {}, config_.appVersion);
    return config_.appVersion;
}

void KORVO_BridgeDesktop::takeScreenshot(const uint8_t* pixels, size_t length, int width, int height) {
    recordCall("takeScreenshot", {length, width, height});
    // The size check must precede the copy below, which reads `length` bytes from `pixels`.
    if (!screenshotFits(pixels, length, width, height) || config_.photosDirectory.empty()) return;

    std::error_code error;
    std::filesystem::create_directories(config_.photosDirectory, error);
    if (error) {
        engine::Log::error("photos: cannot make the folder '", config_.photosDirectory, "': ", error.message());
        return;
    }
    // A new name each time, so a saved drawing is never overwritten by the next one.
    std::filesystem::path path;
    // The counter starts at 1 in each bridge, so the loop steps past files already in the folder:
    // with 0001 and 0002 there, the first picture becomes Ossavale-0003.png. A number is used up
    // even if the save then fails.
    do {
        char name[32];
        std::snprintf(name, sizeof name, "Ossavale-%04d.png", nextPhotoNumber_++);
        path = std::filesystem::path(config_.photosDirectory) / name;
    } while (std::filesystem::exists(path, error));

    engine::Image image(width, height, std::vector<uint8_t>(pixels, pixels + length));
    if (image.saveToPng(path.string())) {
        lastPhotoPath_ = path.string();
        engine::Trace::recordEvent("file written", {{"file", path.filename().string()}, {"folder", "photos"}});
    }
}

bool KORVO_BridgeDesktop::isPhotoLibraryPermissionStatusDetermined(bool request) {
    // Denied counts as determined. `request` is only recorded; Ask stays until setPhotoPermission
    // changes it.
    const bool determined = config_.photoPermission != Permission::Ask;
    recordCall("isPhotoLibraryPermissionStatusDetermined", {request}, determined);
    return determined;
}

bool KORVO_BridgeDesktop::hasPhotoLibraryPermission() {
    const bool granted = config_.photoPermission == Permission::Granted;
    recordCall("hasPhotoLibraryPermission", {}, granted);
    return granted;
}

bool KORVO_BridgeDesktop::isCameraPermissionStatusDetermined(bool request) {
    const bool determined = config_.cameraPermission != Permission::Ask;
    recordCall("isCameraPermissionStatusDetermined", {request}, determined);
    return determined;
}

bool KORVO_BridgeDesktop::hasCameraPermission() {
    const bool granted = config_.cameraPermission == Permission::Granted;
    recordCall("hasCameraPermission", {}, granted);
    return granted;
}

bool KORVO_BridgeDesktop::ARisSupported() {
    recordCall("ARisSupported", {}, config_.arSupported);
    return config_.arSupported;
}

bool KORVO_BridgeDesktop::checkResourcesOnDemand(const std::string& pack, bool download) {
    recordCall("checkResourcesOnDemand", {pack, download}, config_.resourcesAvailable);
    return config_.resourcesAvailable;
}

bool KORVO_BridgeDesktop::isOpenableUrl(const std::string& url) {
    // Without a colon the whole text becomes the scheme, so a bare "http" passes the scheme test
    // but fails the "://" one.
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    if (url.compare(scheme.size(), 3, "://") != 0 || url.size() <= scheme.size() + 3) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

void KORVO_BridgeDesktop::openURL(const std::string& url) {
    // An empty opener gives false here, which also keeps the call below from throwing.
    const bool opens = config_.urlOpener && isOpenableUrl(url);
    recordCall("openURL", {url}, opens);
    if (opens) config_.urlOpener(url);
}
