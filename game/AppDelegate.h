#pragma once
// AppDelegate: the game's three entry points as the host calls them: launch, going to the
// background and coming back. Launch migrates the stored settings and the progress file between
// installed versions, then runs the splash.
#include <string>

#include "engine/render/GLContext.h"

class AppDelegate {
public:
    // The drawing context the game needs: 8 bits per colour channel and alpha, 24 depth bits and
    // 8 stencil bits (the paint page's magic mode needs them), no multisampling.
    static engine::GLContextDesc contextAttributes();

    AppDelegate() = default;
    // Shuts the audio engine down.
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    static constexpr const char* NOTIFY_ENTER_BACKGROUND = "NOTIFY_EnterBackground";
    static constexpr const char* NOTIFY_ENTER_FOREGROUND = "NOTIFY_EnterForeground";

private:
    // Step 4 of the launch: the installed version differs from the stored one.
    void migrateFromVersion(const std::string& storedVersion, bool firstRun);
};
