/*
 * Sets up the director, fonts and stored settings at launch, then pauses and resumes the game as
 * the host moves it to the background and back. Launch settles the stored version and the
 * first-run flag before it builds the splash scene, so the splash starts on migrated settings.
 * Settings are written in groups, with a flush after each group at launch and on return to the
 * foreground.
 */
#include "game/AppDelegate.h"

#include <cstdint>
#include <string>

#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "KORVO/KORVO_Periphery.h"
#include "KORVO/KORVO_Splash.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"

using engine::Director;
using engine::Settings;

engine::GLContextDesc AppDelegate::contextAttributes() {
    engine::GLContextDesc desc;
    desc.depthBits = 24;
    desc.stencilBits = 8;
    return desc;
}

AppDelegate::~AppDelegate() { engine::AudioEngine::end(); }

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (!director->isViewAttached()) director->setViewAttached(true);
    director->setAnimationInterval(1.0 / 60.0);
    GameManager::sharedInstance();  // installs the scene factory the frame uses
    // The font names of the game's data stand for installed free fonts; the system font follows
    // the language. A pack without the table still draws, with the fallback fonts.
    engine::FontLibrary& fonts = engine::FontLibrary::getInstance();
    fonts.loadAliasFile("FontAliases.xml");
    fonts.setLanguage(currentLanguage());

    KORVO_Periphery::crossPromotionLoad();

    Settings& settings = Settings::getInstance();
    // A missing key reads as true, so a fresh install counts as a first run until the flag is
    // cleared below.
    const bool firstRun = settings.getBool("UDEF_FIRSTRUN", true);
    const std::string installedVersion = KORVO_Bridge::sharedBridge()->getAppVersion();
    const std::string storedVersion = settings.getString("LAST_VERSION_INSTALLED", "0.0");
    // A fresh install reads "0.0" here and so normally takes this branch too; firstRun then keeps
    // migration away from the player's progress.
    if (storedVersion != installedVersion) {
        settings.setString("LAST_VERSION_INSTALLED", installedVersion);
        // The stored value has just been overwritten, so the old version has to be passed along as
        // an argument.
        migrateFromVersion(storedVersion, firstRun);
        settings.flush();
    }

    if (firstRun) {
        settings.setBool("UDEF_FIRSTRUN", false);
        KORVO_Periphery::clearUnsetCampaignId();
        settings.flush();
    }

    KORVO_Periphery::debugPreferences();
    engine::Scene* splash = engine::Scene::create();
    KORVO_Splash* layer = KORVO_Splash::create();
    if (!splash || !layer) return false;
    splash->addChild(layer);
    director->runWithScene(splash);

    // Every run starts the expedition map from its default view.
    settings.setBool("ARCHMAP_EXIST", false);
    settings.flush();
    return true;
}

void AppDelegate::migrateFromVersion(const std::string& storedVersion, bool firstRun) {
    Settings& settings = Settings::getInstance();
    // Whole minutes fit in 32 bits: a clock of 1,700,000,000 seconds gives 28,333,333. The offsets
    // below are minutes as well, 1440 being one day and 4320 three days.
    const auto minutes = static_cast<int32_t>(static_cast<int64_t>(Director::getInstance()->getWallClockTime()) / 60);
    settings.setInt("TIME_LAST_POPUP", 0);
    settings.setInt("ID_NEXT_POPUP", 0);
    settings.setInt("MINUTES_NEXT_POPUP_VOTE", minutes + 1440);
    settings.setInt("MINUTES_NEXT_POPUP_PROMO", minutes + 4320);
    settings.setInt("ACTIONS_GAME_LEFT_SESSION", 4);
    settings.setInt("ACTIONS_GAME_LEFT_TOTAL", 16);
    settings.setBool("ISVOTED", false);

    if (!firstRun) {
        GameManager* manager = GameManager::sharedInstance();
        // By the version the player had, not the one just installed.
        const int previous = GameManager::getVersionNumber(storedVersion);
        // Both version tests can hold in one run. A player from version 100 or lower gets 100
        // here, which the second block reads back and leaves alone, as it lies outside 3 to 16.
        if (previous <= 100) settings.setInt("POS_PEDINA", 100);
        if (previous <= 129) {
            if (!manager->getDinoFounded(17)) manager->setDinoFounded(16, false);
            const int pawn = settings.getInt("POS_PEDINA", 0);
            // Positions 3 to 16 move down by one, so 3 becomes 2 and 16 becomes 15; 2 and below,
            // and 17 and above, keep their value.
            if (pawn >= 3 && pawn <= 16) settings.setInt("POS_PEDINA", pawn - 1);
        }
    }
    // Runs for a first install as well, and after the changes to the found entries above.
    GameManager::sharedInstance()->updateFoundFile();
}

void AppDelegate::applicationDidEnterBackground() {
    // Animation and sound are stopped before the notification goes out, so observers run with both
    // already halted.
    Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseAll();
    engine::NotificationCenter::getInstance()->postNotification(NOTIFY_ENTER_BACKGROUND);
}

void AppDelegate::applicationWillEnterForeground() {
    KORVO_Periphery::crossPromotionReload();
    Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeAll();
    Settings& settings = Settings::getInstance();
    // Restores the per-session count to the value migration gives it; the total count is left as
    // it was.
    settings.setInt("ACTIONS_GAME_LEFT_SESSION", 4);
    settings.flush();
    KORVO_Bridge::sharedBridge()->checkResourcesOnDemand("art_odr", true);
    engine::NotificationCenter::getInstance()->postNotification(NOTIFY_ENTER_FOREGROUND);
}
