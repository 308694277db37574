#pragma once
// The bridge of the desktop and headless hosts: answers like a host would, from its settings.
// - The version is the one the host was started with.
// - Web addresses are recorded; with a window they are handed to `urlOpener` (the host's browser
//   call), and only http and https ones, so data can never make the host run something else.
// - Screenshots are saved as PNG files in the photos folder, each under a new name.
// - Photo-library permission: granted, denied, or not yet asked ("ask"); the script's answers
//   change it like a person tapping the system dialogue would. The camera permission likewise
//   (not yet asked at start).
// - Augmented reality and the on-demand resource packs: off unless a script turns them on.
#include <functional>
#include <string>

#include "KORVO/KORVO_Bridge.h"

class KORVO_BridgeDesktop : public KORVO_Bridge {
public:
    enum class Permission { Granted, Denied, Ask };

    struct Config {
        std::string appVersion = "1.0";
        std::string photosDirectory;  // empty: nothing is saved
        Permission photoPermission = Permission::Granted;
        Permission cameraPermission = Permission::Ask;
        bool arSupported = false;
        bool resourcesAvailable = false;
        std::function<void(const std::string& url)> urlOpener;  // empty without a window
    };

    static KORVO_BridgeDesktop* create(const Config& config);
    bool init(const Config& config);

    void setPhotoPermission(Permission permission) { config_.photoPermission = permission; }
    Permission getPhotoPermission() const { return config_.photoPermission; }
    void setCameraPermission(Permission permission) { config_.cameraPermission = permission; }
    void setARSupported(bool supported) { config_.arSupported = supported; }
    void setResourcesAvailable(bool available) { config_.resourcesAvailable = available; }
    // "granted", "denied", "ask"; false for anything else.
    static bool parsePermission(const std::string& text, Permission& permission);
    // The file name of the last screenshot saved, empty before any.
    const std::string& getLastPhotoPath() const { return lastPhotoPath_; }

    std::string getAppVersion() override;
    void takeScreenshot(const uint8_t* pixels, size_t length, int width, int height) override;
    bool isPhotoLibraryPermissionStatusDetermined(bool request) override;
    bool hasPhotoLibraryPermission() override;
    bool isCameraPermissionStatusDetermined(bool request) override;
    bool hasCameraPermission() override;
    bool ARisSupported() override;
    bool checkResourcesOnDemand(const std::string& pack, bool download) override;
    void openURL(const std::string& url) override;

    // Whether the address is one the desktop may open: http or https, no control characters.
    static bool isOpenableUrl(const std::string& url);

private:
    Config config_;
    std::string lastPhotoPath_;
    int nextPhotoNumber_ = 1;
};
