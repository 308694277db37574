/*
 * Plays the opening sequence and then replaces itself with the main scene. init() lays out
 * background, logo and picture, the last two not yet visible, and starts a short delay leading to
 * runSplash(). The end of the logo animation calls showSplashPicture(), whose action sequence
 * starts the music, fades the picture in and finally calls startGame(). Missing pictures or a
 * missing logo do not break the chain: each step has a way on to the next.
 */
#include "KORVO/KORVO_Splash.h"

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_GameManager.h"
#include "KORVO/KORVO_SkeletonNode.h"
#include "engine/actions/Actions.h"
#include "engine/platform/Device.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/transitions/TransitionFade.h"
#include "skeleton/SkeletonNode.h"

using namespace engine;

namespace {

constexpr float kDelayBeforeLogo = 0.5f;
constexpr float kDelayBeforePicture = 1.0f;
constexpr float kPictureFadeIn = 0.3f;
constexpr float kPictureShown = 4.5f;
constexpr float kMusicVolume = 0.2f;
constexpr int kFadeFromApiLevel = 23;

}  // namespace

KORVO_Splash* KORVO_Splash::create() { return createAutoreleased<KORVO_Splash>(); }

bool KORVO_Splash::init() {
    if (!Layer::init()) return false;
    // Paired with removeAllObservers() in the destructor, so no notification reaches a destroyed
    // splash.
    NotificationCenter::getInstance()->addObserver(this, &KORVO_Splash::onEnterForeground, NOTIFY_ENTER_FOREGROUND);
    winSize_ = Director::getInstance()->getWinSize();
    const Vec2 centre{winSize_.width / 2.f, winSize_.height / 2.f};

    if ((background_ = Sprite::create("bg_white.png"))) {
        const Rect box = background_->getBoundingBox();
        // Each axis has its own factor, so the picture covers the window exactly, stretched if the
        // proportions differ.
        background_->setScale(winSize_.width / box.size.width, winSize_.height / box.size.height);
        background_->setPosition(centre);
        addChild(background_, 0);
    }

    // The last argument keeps the logo's touch listener off the dispatcher.
    if ((logo_ = KORVO_SkeletonNode::create("LogoSkeleton.json", "LogoSkeleton.atlas", true))) {
        const float factor = KORVO_GameManager::aspectRatio(winSize_) < 1.43f ? 0.3f : 0.4f;
        // The scale follows the window's height: at 1064 it is 2 * 0.4 = 0.8, or 0.6 when the
        // aspect ratio is below 1.43.
        logo_->setScale(winSize_.height / 532.f * factor);
        logo_->setPosition(0.5f * winSize_.width, 0.4f * winSize_.height);
        logo_->setVisible(false);
        addChild(logo_, 1);
    }

    if ((splashPicture_ = Sprite::create(KORVO_GameManager::aspectFileName("splash", "jpg")))) {
        const Size size = splashPicture_->getContentSize();
        splashPicture_->setScale(winSize_.width / size.width, winSize_.height / size.height);
        splashPicture_->setAnchorPoint({0.5f, 0.5f});
        splashPicture_->setPosition(centre);
        // Starts transparent; the FadeTo in showSplashPicture() brings it up.
        splashPicture_->setOpacity(0);
        addChild(splashPicture_, 2);
    }

    runAction(Sequence::create(DelayTime::create(kDelayBeforeLogo), CallFunc::create([this] { runSplash(); })));
    return true;
}

KORVO_Splash::~KORVO_Splash() { NotificationCenter::getInstance()->removeAllObservers(this); }

void KORVO_Splash::runSplash() {
    // The studio's tune belongs to the logo: it plays even with the music switched off.
    KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
    audio->playBackgroundMusic("logoSoundTrack.mp3", false);
    audio->setBackgroundMusicVolume(kMusicVolume);

    // Without a logo or a track entry there is no completion to wait for, so the picture follows
    // at once.
    skeleton::TrackEntry* entry = logo_ ? logo_->getSkeleton()->setAnimation(0, "animation", false) : nullptr;
    if (!entry) {
        showSplashPicture();
        return;
    }
    logo_->setVisible(true);
    entry->onComplete = [this](skeleton::TrackEntry&) { showSplashPicture(); };
}

void KORVO_Splash::showSplashPicture() {
    // A repeated completion must not start a second sequence, which would restart the music.
    if (pictureShown_) return;
    pictureShown_ = true;
    // The sequence runs on the picture so that FadeTo acts on it; with no picture the layer runs
    // it, and the game still starts. From here to startGame() takes 1.0 + 0.3 + 4.5 = 5.8 seconds.
    Node* target = splashPicture_ ? static_cast<Node*>(splashPicture_) : this;
    target->runAction(Sequence::create(DelayTime::create(kDelayBeforePicture),
                                       CallFunc::create([this] { startBackgroundMusic(); }),
                                       FadeTo::create(kPictureFadeIn, 255), DelayTime::create(kPictureShown),
                                       CallFunc::create([this] { startGame(); })));
}

void KORVO_Splash::startBackgroundMusic() {
    KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
    if (Settings::getInstance().getBool("MUSIC_DISABLED", false)) {
        // Silences the logo's tune, which was started without regard to this setting.
        audio->stopBackgroundMusic();
        return;
    }
    audio->playBackgroundMusic("maintheme.mp3", true);
    audio->setBackgroundMusicVolume(kMusicVolume);
}

void KORVO_Splash::startGame() {
    if (gameStarted_) return;
    KORVO_GameManager* manager = KORVO_GameManager::shared();
    Scene* scene = manager ? manager->getScene(manager->getMainScene(), false) : nullptr;
    if (!scene) {
        // Nothing to go to: stay on the splash rather than show an empty screen.
        KORVO_Bridge::sharedBridge()->trackEvent("Error", "KORVO_Splash", "no main scene", 0);
        return;
    }
    // Set once a scene is in hand, so an attempt that found none does not block a later call.
    gameStarted_ = true;
    if (Device::getPlatformApiLevel() >= kFadeFromApiLevel) {
        // The transition wraps the scene and is itself what replaceScene() receives; below the API
        // level the scene is swapped in without a fade.
        scene = TransitionFade::create(0.5f, scene, Color3B{255, 255, 255});
    }
    Director::getInstance()->replaceScene(scene);
}

void KORVO_Splash::onEnterForeground(Ref* /*sender*/) {
    KORVO_Bridge* bridge = KORVO_Bridge::sharedBridge();
    // Playback is asked for again on return to the foreground only at status 2; with other values
    // nothing happens.
    if (bridge->getVideoPlayerPlaybackStatus() == 2) bridge->playVideo();
}
