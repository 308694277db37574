#pragma once
// KORVO_Splash: the layer shown once per launch before the first page: a white background, the
// studio logo with its tune, then the splash picture fading in, then the game selector. It takes
// no input. It is a plain layer, not a page: no back key, no curtain.
//
// The logo is an animated skeleton ("LogoSkeleton.json" with its atlas). When it cannot be made,
// or has no "animation" to play, the splash goes straight on to the picture, so a launch never
// hangs here.
#include <string>

#include "engine/base/Size.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}
class KORVO_SkeletonNode;

class KORVO_Splash : public engine::Layer {
public:
    static constexpr const char* NOTIFY_ENTER_FOREGROUND = "NOTIFY_EnterForeground";

    static KORVO_Splash* create();
    bool init() override;
    ~KORVO_Splash() override;

    void runSplash();
    void startBackgroundMusic();
    virtual void startGame();
    virtual void onEnterForeground(engine::Ref* sender);

    std::string getDescription() const override { return "KORVO_Splash"; }
    engine::Sprite* getSplashPicture() const { return splashPicture_; }
    engine::Sprite* getBackground() const { return background_; }
    KORVO_SkeletonNode* getLogo() const { return logo_; }

private:
    // After the logo: the picture's sequence, run on the layer itself when there is no picture.
    void showSplashPicture();

    engine::Size winSize_;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* splashPicture_ = nullptr;
    KORVO_SkeletonNode* logo_ = nullptr;
    bool pictureShown_ = false;
    bool gameStarted_ = false;
};
