// The puzzle page's living landscape: the tilt drift of three layers and the tappable scenery.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_FactoryAnimation.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSmoke.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextureCache.h"
#include "game/puzzle/puzzlePageLayer.h"

namespace {

// Turns the tilt sample, which comes in g, into metres per second squared before the drift steps
// scale it to points.
constexpr double GRAVITY = 9.81;
constexpr float DRIFT_STEP_SECONDS = 0.01f;
// The trees stay strictly between these fractions of the screen width.
constexpr double TREES_LOW = 0.4;
constexpr double TREES_HIGH = 0.6;
// How far the mountains and the volcano drift for each point the trees drift.
constexpr double MOUNTAINS_RATIO = 2.5;
constexpr double VOLCANO_RATIO = 1.25;
constexpr int CLOUD_COUNT = 5;

// Seeds the C library generator from the game's wall clock: its whole seconds times its
// microseconds, worked out without overflow and cut down to what srand takes.
void seedFromClock() {
    // The floor at zero matters because converting a negative double to an unsigned integer is
    // undefined.
    const double now = std::max(0.0, engine::Director::getInstance()->getWallClockTime());
    const auto seconds = static_cast<uint64_t>(now);
    const auto microseconds = static_cast<uint64_t>((now - static_cast<double>(seconds)) * 1e6);
    // At 1000.5 seconds the seed is 1000 * 500000 = 500000000. Larger products keep their low
    // bits, and two calls that read the same clock value start the same rand() sequence.
    std::srand(static_cast<unsigned>(seconds * microseconds));
}

// The tap handlers use this to refuse a tap while their animation runs. A null node counts as
// idle, so a missing picture does not block the rest of an animation.
bool busy(const engine::Node* node) {
    return node && node->getNumberOfRunningActions() > 0;
}

// A fade of no length, so that an instant change of opacity can stand as a step inside a Sequence.
engine::FiniteTimeAction* opaque() {
    return engine::FadeTo::create(0.f, 255);
}
engine::FiniteTimeAction* transparent() {
    return engine::FadeTo::create(0.f, 0);
}
engine::FiniteTimeAction* wait(float seconds) {
    return engine::DelayTime::create(seconds);
}
// A flash: opaque at once, transparent `seconds` later.
engine::FiniteTimeAction* flash(float seconds) {
    return engine::Sequence::create(opaque(), engine::DelayTime::create(seconds), transparent());
}
engine::FiniteTimeAction* blink() {
    return engine::Sequence::create(engine::FadeIn::create(0.1f), engine::FadeOut::create(0.1f));
}

// Makes an overlay whose lower left corner lies on the parent's, unseen until an action raises its
// opacity. The handlers find it again by tag, and a missing picture gives null with nothing added.
engine::Sprite* transparentChild(engine::Node* parent, const std::string& file, int tag) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0.f, 0.f});
    sprite->setPosition(0.f, 0.f);
    sprite->setOpacity(0);
    parent->addChild(sprite, 0, tag);
    return sprite;
}

}  // namespace

// Needs the tagged layers on the page and `volcano` already set, since it hangs its nodes on them
// and creates neither. Without the trees or the volcano, the nodes that belong to that layer are
// left out and their members stay null.
void puzzlePageLayer::buildScenery() {
    const engine::Size screen = getScreenSize();
    const float H = screen.height;
    // Each of these calls takes one step and schedules its own successor, so one call per layer is
    // enough; a second would run two chains on the same layer.
    changeMontagnePosition();
    changeAlberiPosition();
    changeVulcanoPosition();

    if (engine::Node* trees = getChildByTag(TREES_TAG)) {
        // Children inherit the layer's scale, so sizes meant in page units are divided by it. With
        // H = 1000, a picture 400 high and treesScale 2, the professor gets 1000 / 400 / 2.5 / 2 =
        // 0.5 and shows 400 * 0.5 * 2 = 400 high, which is H / 2.5.
        const float treesScale = trees->getScale();
        const float treesHeight = trees->getBoundingBox().size.height;

        professor = KORVO_TouchObject::create("anim_prof.png");
        if (professor) {
            professor->setName("professor");
            professor->setScale(H / professor->getContentSize().height / 2.5f / treesScale);
            // With the anchor at the top middle, the position below fixes the professor's top
            // edge. He sits at z-order -1, behind the trees' own picture, until profAction lifts
            // him.
            professor->setAnchorPoint({0.5f, 1.f});
            professor->setPosition(950.f, 320.f);
            professor->setDiscardTouchOnAlphaChannel(false);
            professor->setSelectorPressed(this, &puzzlePageLayer::profAction);
            trees->addChild(professor, -1);
        }

        egg = KORVO_TouchObject::create("anim_uovo1.png");
        if (egg) {
            egg->setName("egg");
            egg->setScale(H / egg->getContentSize().height / 5.5f / treesScale);
            egg->setPosition(80.f, 270.f);
            egg->setDiscardTouchOnAlphaChannel(false);
            egg->setSelectorPressed(this, &puzzlePageLayer::uovoAction1);
            trees->addChild(egg, 1);
            // The shadow is a sibling of the egg at a lower z-order, so it is drawn beneath it; it
            // takes the egg's scale and position to line up.
            if (engine::Sprite* shadow = engine::Sprite::create("anim_uovo_ombra.png")) {
                shadow->setName("eggShadow");
                shadow->setScale(egg->getScale());
                shadow->setPosition(80.f, 270.f);
                trees->addChild(shadow, 0);
            }
            // The tags are the contract with the egg's handlers: 2 is the crack, 3 the hatchling,
            // 4 and 5 the two eye pictures, and 6 the shell added below.
            for (int tag = 2; tag <= 5; ++tag) transparentChild(egg, "anim_uovo" + std::to_string(tag) + ".png", tag);
            if (engine::Sprite* shell = engine::Sprite::create("anim_uovo_guscio.png")) {
                shell->setOpacity(0);
                // This is the resting scale: uovoAction1 grows the shell to 1 and then puts it
                // back to 0.8.
                shell->setScale(0.8f);
                shell->setAnchorPoint({1.f, 0.f});
                // In the egg's own space: the shell's top sits right-aligned on the top of the egg.
                const engine::Size eggSize = egg->getContentSize();
                shell->setPosition(eggSize.width, eggSize.height + shell->getBoundingBox().size.height / 2.f);
                egg->addChild(shell, 0, 6);
            }
        }

        // The second coconut comes first because the first one copies its scale. If either is
        // missing, coccoAction does nothing.
        coconut2 = engine::Sprite::create("anim_cocco2.png");
        if (coconut2) {
            coconut2->setName("coconut2");
            coconut2->setScale(H / coconut2->getContentSize().height / 10.f / treesScale);
            coconut2->setPosition(390.f, 655.f);
            trees->addChild(coconut2);
            coconut1 = KORVO_TouchObject::create("anim_cocco1.png");
            if (coconut1) {
                coconut1->setName("coconut1");
                coconut1->setScale(coconut2->getScale());
                coconut1->setPosition(370.f, 635.f);
                coconut1->setDiscardTouchOnAlphaChannel(false);
                coconut1->setSelectorPressed(this, &puzzlePageLayer::coccoAction);
                trees->addChild(coconut1);
            }
        }

        lizard = KORVO_TouchObject::create("anim_lucertola2.png");
        if (lizard) {
            lizard->setName("lizard");
            // treesHeight already contains the layer's scale, so dividing by treesScale leaves the
            // lizard at 1 / 3.2 of the trees' height.
            lizard->setScale(treesHeight / lizard->getContentSize().height / 3.2f / treesScale);
            lizard->setPosition(1219.f, 380.f);
            lizard->setDiscardTouchOnAlphaChannel(false);
            lizard->setSelectorPressed(this, &puzzlePageLayer::lucertolaAction);
            trees->addChild(lizard);
            // The skin covers the lizard's base picture, and fading it out uncovers that picture.
            // It has to stay the lizard's first child, because lucertolaAction fetches it by
            // position and not by tag.
            if (engine::Sprite* skin = engine::Sprite::create("anim_lucertola1.png")) {
                skin->setAnchorPoint({0.f, 0.f});
                skin->setPosition(0.f, 0.f);
                lizard->addChild(skin);
            }
            lizardVisible = true;
        }
        // Both eyes are children of the trees and not of the lizard, so they keep their opacity
        // and can turn on their own while the skin fades.
        auto eye = [&](const char* file, const char* name, engine::Vec2 at, int z) {
            engine::Sprite* sprite = engine::Sprite::create(file);
            if (!sprite) return sprite;
            sprite->setName(name);
            sprite->setScale(treesHeight / sprite->getContentSize().height / 60.f / treesScale);
            sprite->setPosition(at);
            trees->addChild(sprite, z);
            return sprite;
        };
        lizardEyeLeft = eye("anim_lucertola_occhi_sx.png", "lizardEyeLeft", {1181.f, 298.f}, -1);
        lizardEyeRight = eye("anim_lucertola_occhio_dx.png", "lizardEyeRight", {1193.f, 296.f}, 0);
    }

    if (volcano) {
        const float volcanoScale = volcano->getScale();
        const float volcanoHeight = volcano->getBoundingBox().size.height;
        pterodactyl = KORVO_TouchObject::create("anim_ptero.png");
        if (pterodactyl) {
            pterodactyl->setName("pterodactyl");
            // Kept in the volcano's space, so that a flight can end by putting the pterodactyl
            // back exactly here.
            pteroHome = {245.f, 543.f};
            pterodactyl->setPosition(pteroHome);
            pterodactyl->setScale(volcanoHeight / pterodactyl->getContentSize().height / 13.f / volcanoScale);
            pterodactyl->setDiscardTouchOnAlphaChannel(false);
            pterodactyl->setSelectorPressed(this, &puzzlePageLayer::pterodattiloAction);
            volcano->addChild(pterodactyl);
            KORVO_FactoryAnimation::sharedInstance()->runLittleRotationAnimation(pterodactyl, 1.9f, 12.f, true);
        }

        eruption = KORVO_TouchObject::create("anim_lapilli3.png");
        if (eruption) {
            eruption->setName("eruption");
            // Anchored at its top and placed behind the volcano's picture; vulcanoAction raises it
            // from there by a third of its height.
            eruption->setAnchorPoint({0.5f, 1.f});
            eruption->setScale(volcanoHeight / eruption->getContentSize().height / 3.f / volcanoScale);
            eruption->setPosition(442.f, 640.f);
            eruption->setSelectorPressed(this, &puzzlePageLayer::vulcanoAction);
            eruption->setDiscardTouchOnAlphaChannel(false);
            eruption->setPriorityTouch(3);
            volcano->addChild(eruption, -1);
            for (int tag = 1; tag <= 2; ++tag) {
                if (engine::Sprite* stones =
                        transparentChild(eruption, "anim_lapilli" + std::to_string(tag) + ".png", tag))
                    stones->setPosition(40.f, 150.f);
            }
        }
    }

    for (int i = 1; i <= CLOUD_COUNT; ++i) {
        KORVO_TouchObject* cloud = KORVO_TouchObject::create("nuvola.png");
        // Every cloud uses the same picture, so after one failure the others are not tried.
        if (!cloud) break;
        cloud->setName("cloud" + std::to_string(i));
        cloud->setSelectorPressed(this, &puzzlePageLayer::nuvolaAction);
        cloud->setPriorityTouch(2);
        // The cloud must be a child of the page before startNuvola, which reorders it. The z-order
        // and touch priority given here are replaced there at once.
        addChild(cloud, 0);
        for (int tag = 1; tag <= 4; ++tag) transparentChild(cloud, "nuvola" + std::to_string(tag) + ".png", tag);
        clouds.push_back(cloud);
        startNuvola(cloud);
    }

    if (volcano) {
        smoke = engine::ParticleSmoke::createWithTotalParticles(100);
        if (smoke) {
            // The extra reference keeps `smoke` valid even if the node leaves the volcano, and has
            // to be balanced by a release.
            smoke->retain();
            smoke->setName("smoke");
            smoke->setDuration(engine::ParticleDesc::DURATION_INFINITY);
            smoke->setScale(3.f);
            smoke->setTexture(engine::TextureCache::getInstance().addImage("fire2.png"));
            smoke->setPosition(440.f, 619.f);
            // Lower than the eruption's -1, so the smoke is drawn behind both the eruption and the
            // volcano.
            volcano->addChild(smoke, -2);
        }
    }
}

// --- Tilt drift ------------------------------------------------------------------------------------------

void puzzlePageLayer::changeAlberiPosition() {
    // The trees lead the drift: their position decides whether the other two layers may move. This
    // chain goes on for as long as the layer exists, even at a limit.
    engine::Node* trees = getChildByTag(TREES_TAG);
    if (!trees) return;
    const double W = getScreenSize().width;
    const engine::Vec2 at = trees->getPosition();
    // A tilt of 0.1 g gives a step of 2 * 0.1 * 9.81 / 5 = 0.39 points.
    const double next = at.x + 2.0 * (accelerationX * GRAVITY / 5.0);
    // A refused step becomes a move to the present place, so the chain keeps reading the tilt and
    // can leave the limit once it turns back.
    engine::Vec2 destination = at;
    // On a screen 1000 wide, the step is taken only if it ends between 400 and 600, both excluded.
    if (next > TREES_LOW * W && next < TREES_HIGH * W) {
        destination.x = static_cast<float>(next);
        if (!parallaxActive) {
            // Must be set before the restarts run, because driftStep ends a chain at once while
            // the flag is false. A chain that has not yet noticed the stop simply carries on.
            parallaxActive = true;
            // Only a loop that has ended starts again: a tilt hovering at a limit must not pile up loops.
            trees->runAction(engine::CallFunc::create([this] {
                if (!mountainsDrifting) changeMontagnePosition();
            }));
            trees->runAction(engine::CallFunc::create([this] {
                if (!volcanoDrifting) changeVulcanoPosition();
            }));
        }
    } else {
        // Stops the mountains and the volcano at their next step, so they do not slide on while
        // the trees stand still.
        parallaxActive = false;
    }
    trees->runAction(engine::Sequence::create(engine::MoveTo::create(DRIFT_STEP_SECONDS, destination),
                                              engine::CallFunc::create([this] { changeAlberiPosition(); })));
}

void puzzlePageLayer::changeMontagnePosition() {
    const double W = getScreenSize().width;
    // On a screen 1000 wide the offset is 2.5 * 0.1 * 1000 = 250, so the mountains stay between
    // 250 and 750. The volcano's 1.25 gives 125, hence 375 to 625.
    driftStep(getChildByTag(MOUNTAINS_TAG), 2.0 * (accelerationX * GRAVITY * 0.5),
              MOUNTAINS_RATIO * (TREES_HIGH - 0.5) * W, &puzzlePageLayer::changeMontagnePosition, mountainsDrifting);
}

void puzzlePageLayer::changeVulcanoPosition() {
    const double W = getScreenSize().width;
    driftStep(getChildByTag(VOLCANO_TAG), 2.0 * (accelerationX * GRAVITY * 0.25),
              VOLCANO_RATIO * (TREES_HIGH - 0.5) * W, &puzzlePageLayer::changeVulcanoPosition, volcanoDrifting);
}

void puzzlePageLayer::driftStep(engine::Node* layer, double step, double maxOffset, void (puzzlePageLayer::*next)(),
                                bool& drifting) {
    // The chain ends here by scheduling nothing. Clearing `drifting` tells changeAlberiPosition
    // that it may start a new one.
    if (!layer || !parallaxActive) {
        drifting = false;
        return;
    }
    drifting = true;
    // The layer never drifts past the offset it reaches when the trees reach a limit, so its edge
    // stays off screen however the limits were hit before.
    const double middle = getScreenSize().width / 2.0;
    const engine::Vec2 at = layer->getPosition();
    const double x = std::clamp(at.x + step, middle - maxOffset, middle + maxOffset);
    // `next` is the function that called this one, so each round works out its step again from the
    // latest tilt sample.
    layer->runAction(engine::Sequence::create(engine::MoveTo::create(DRIFT_STEP_SECONDS, {static_cast<float>(x), at.y}),
                                              engine::CallFunc::create([this, next] { (this->*next)(); })));
}

// --- Taps on the scenery ---------------------------------------------------------------------------------

void puzzlePageLayer::profAction(engine::Ref* sender) {
    auto* prof = static_cast<engine::Node*>(sender);
    // Besides stopping overlaps, this guard protects the home position read below: a tap halfway
    // up would otherwise take the raised place as home and leave the professor there.
    if (busy(prof)) return;
    KORVO_AudioEngine::sharedInstance()->playEffect("prof_anim.mp3");
    const engine::Vec2 at = prof->getPosition();
    prof->runAction(
        engine::Sequence::create(engine::EaseInOut::create(engine::MoveTo::create(0.5f, {at.x, at.y + 100.f}), 1.4f),
                                 wait(1.f), engine::EaseInOut::create(engine::MoveTo::create(0.5f, at), 1.4f)));
}

void puzzlePageLayer::uovoAction1(engine::Ref*) {
    if (!egg) return;
    engine::Node* crack = egg->getChildByTag(2);
    engine::Node* shell = egg->getChildByTag(6);
    engine::Node* hatchling = egg->getChildByTag(3);
    // The hatchling's sequence is the longest, 1.3 + 0.7 = 2 seconds, so taps are refused until it
    // hands over to uovoAction2.
    if (busy(crack) || busy(shell) || busy(hatchling)) return;
    KORVO_AudioEngine::sharedInstance()->playEffect("uovo_rotto_anim.mp3");
    // The crack stays opaque afterwards, since nothing hides it again.
    if (crack) crack->runAction(engine::Sequence::create(wait(0.3f), opaque()));
    if (shell) {
        // Two sequences run side by side. The shell fades in and out between 1.3 and 1.5 seconds
        // while the other grows it; the scale returns to 0.8 at 1.3 + 0.1 + 0.4 = 1.8 seconds,
        // when it is already unseen.
        shell->runAction(
            engine::Sequence::create(wait(1.3f), engine::FadeIn::create(0.1f), engine::FadeOut::create(0.1f)));
        shell->runAction(engine::Sequence::create(wait(1.3f), engine::ScaleTo::create(0.1f, 1.f), wait(0.4f),
                                                  engine::ScaleTo::create(0.f, 0.8f)));
    }
    if (hatchling)
        hatchling->runAction(engine::Sequence::create(wait(1.3f), opaque(), wait(0.7f),
                                                      engine::CallFunc::create([this] { uovoAction2(egg); })));
}

void puzzlePageLayer::uovoAction2(engine::Ref*) {
    if (!egg) return;
    // From here on a tap on the egg only plays the eyes, as the egg hatches once. The switch comes
    // before the busy test, so it holds even if this call is refused.
    egg->setSelectorPressed(this, &puzzlePageLayer::uovoAction2);
    engine::Node* eyesOpen = egg->getChildByTag(4);
    engine::Node* eyesBlink = egg->getChildByTag(5);
    // The hatchling is left out of the test because the first call comes from the hatchling's own
    // sequence.
    if (busy(eyesOpen) || busy(eyesBlink)) return;
    KORVO_AudioEngine::sharedInstance()->playEffect("uovo_occhi_anim2.mp3");
    // The two eye pictures follow each other without a gap: the first shows from 0.3 to 1.3
    // seconds, the second from 1.3 to 2.3.
    if (eyesOpen) eyesOpen->runAction(engine::Sequence::create(wait(0.3f), flash(1.f)));
    if (eyesBlink) eyesBlink->runAction(engine::Sequence::create(wait(1.3f), flash(1.f)));
    if (engine::Node* hatchling = egg->getChildByTag(3))
        hatchling->runAction(engine::Sequence::create(wait(2.3f), opaque()));
}

void puzzlePageLayer::coccoAction(engine::Ref*) {
    // Both coconuts must be at rest, because each one's present position is taken as the place it
    // returns to.
    if (!coconut1 || !coconut2 || busy(coconut1) || busy(coconut2)) return;
    KORVO_AudioEngine::sharedInstance()->playEffect("cocco_anim.mp3");
    auto fall = [](engine::Node* coconut, float shake, unsigned shakes, float rest) {
        const engine::Vec2 at = coconut->getPosition();
        coconut->runAction(engine::Sequence::create(
            engine::Repeat::create(engine::Sequence::create(engine::MoveTo::create(0.1f, {at.x + shake, at.y}),
                                                            engine::MoveTo::create(0.1f, at)),
                                   shakes),
            engine::EaseExponentialIn::create(engine::MoveTo::create(1.f, {at.x, 0.f})), transparent(), wait(rest),
            engine::Place::create(at), engine::FadeIn::create(1.f)));
    };
    // The first shakes for 8 * 0.2 = 1.6 seconds, falls for 1 and begins to reappear at 4.6; the
    // second shakes for 2 and begins to reappear at 4.8. Each jumps back while transparent, so the
    // return is not seen.
    fall(coconut1, 3.f, 8, 2.f);
    fall(coconut2, -3.f, 10, 1.8f);
}

void puzzlePageLayer::lucertolaAction(engine::Ref*) {
    if (!lizard) return;
    engine::Node* skin = lizard->getChildrenCount() > 0 ? lizard->getChildren().front() : nullptr;
    // The eyes set the pace: they turn for 2 * 0.8 = 1.6 seconds, while the skin fades for 1.
    if (busy(skin) || busy(lizardEyeRight) || busy(lizardEyeLeft)) return;
    KORVO_AudioEngine::sharedInstance()->playEffect("camaleont_anim.mp3");
    if (skin)
        skin->runAction(lizardVisible ? static_cast<engine::Action*>(engine::FadeOut::create(1.f))
                                      : static_cast<engine::Action*>(engine::FadeIn::create(1.f)));
    // Flipped as the fade starts, so the next accepted tap fades the other way.
    lizardVisible = !lizardVisible;
    auto spin = [](engine::Node* eye, float degrees) {
        if (eye)
            eye->runAction(
                engine::Repeat::create(engine::EaseInOut::create(engine::RotateBy::create(0.8f, degrees), 2.f), 2));
    };
    // Two whole turns bring each eye back to its starting angle, so repeated taps do not leave it
    // askew.
    spin(lizardEyeRight, 360.f);
    spin(lizardEyeLeft, -360.f);
}

void puzzlePageLayer::pterodattiloAction(engine::Ref*) {
    // The locked flag marks a flight instead of busy(), because buildScenery also starts a
    // rotation animation on this node.
    if (!pterodactyl || pterodactyl->getLocked()) return;
    pterodactyl->setLocked(true);
    KORVO_AudioEngine::sharedInstance()->playEffect("ptero_anim2.mp3");
    // The flight lasts 2 + 1 + 1 + 1 = 5 seconds. The jump home falls between the two fades, and
    // the lock opens only at the very end.
    pterodactyl->runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveTo::create(2.f, {-200.f, 800.f}), 2.f), wait(1.f),
        engine::FadeOut::create(1.f), engine::Place::create(pteroHome), engine::FadeIn::create(1.f),
        engine::CallFunc::create([this] { endOfPterodattiloAction(); })));
}

void puzzlePageLayer::endOfPterodattiloAction() {
    if (pterodactyl) pterodactyl->setLocked(false);
}

void puzzlePageLayer::vulcanoAction(engine::Ref* sender) {
    auto* lava = static_cast<engine::Node*>(sender);
    engine::Node* stones1 = lava->getChildByTag(1);
    engine::Node* stones2 = lava->getChildByTag(2);
    if (busy(lava) || busy(stones1) || busy(stones2)) return;
    KORVO_AudioEngine::sharedInstance()->playEffect("vulcano_anim.mp3");
    const engine::Vec2 at = lava->getPosition();
    // Measured in the volcano's space, the same one as the position, so a height of 300 there
    // raises the eruption by 100.
    const float h = lava->getBoundingBox().size.height;
    // Both jumps happen while the node is transparent. The last step makes it opaque again behind
    // the volcano, ready for the next tap.
    lava->runAction(engine::Sequence::create(transparent(), engine::Place::create({at.x, at.y + h / 3.f}),
                                             engine::FadeIn::create(0.5f), wait(3.f), engine::FadeOut::create(0.5f),
                                             engine::Place::create(at), opaque()));
    // The stones blink by turns inside the eruption's 4 seconds: the first at 1.0 and 2.2 seconds,
    // the second at 1.8 and 3.1.
    if (stones1) stones1->runAction(engine::Sequence::create(wait(1.f), blink(), wait(1.f), blink()));
    if (stones2) stones2->runAction(engine::Sequence::create(wait(1.8f), blink(), wait(1.1f), blink()));
}

void puzzlePageLayer::nuvolaAction(engine::Ref* sender) {
    auto* cloud = static_cast<KORVO_TouchObject*>(sender);
    // The lock lasts until startNuvola, so a cloud reacts to one tap per crossing.
    if (cloud->getLocked()) return;
    cloud->setLocked(true);
    seedFromClock();
    const int r = std::rand();
    // This stops the cloud where it was tapped and also drops the restart at the end of its
    // crossing. Both branches therefore have to end with restart(), or the cloud would stay still
    // and locked.
    cloud->stopAllActions();
    KORVO_AudioEngine* audio = KORVO_AudioEngine::sharedInstance();
    auto restart = [this, cloud] { return engine::CallFunc::create([this, cloud] { startNuvola(cloud); }); };
    // An odd number gives the thunderstorm, an even one the puff.
    if (r % 2 == 1) {
        audio->playEffect("fulmine_anim.mp3");
        if (engine::Node* dark = cloud->getChildByTag(1))
            dark->runAction(engine::Sequence::create(wait(0.3f), engine::FadeIn::create(1.f), wait(0.8f),
                                                     engine::FadeOut::create(1.f)));
        // The bolts light one after another without a gap: tag 2 at 1.3 seconds, 3 at 1.5, 4 at
        // 1.7, 3 again at 1.9 and 2 again at 2.1, each for 0.2.
        if (engine::Node* bolt = cloud->getChildByTag(2))
            bolt->runAction(engine::Sequence::create(wait(1.3f), flash(0.2f), wait(0.6f), flash(0.2f)));
        if (engine::Node* bolt = cloud->getChildByTag(3))
            bolt->runAction(engine::Sequence::create(wait(1.5f), flash(0.2f), wait(0.2f), flash(0.2f)));
        if (engine::Node* bolt = cloud->getChildByTag(4))
            bolt->runAction(engine::Sequence::create(wait(1.7f), flash(0.2f)));
        // The cloud's fade runs from 2.1 to 3.1 seconds, in step with the dark overlay, so the
        // overlays are done when the cloud restarts.
        cloud->runAction(engine::Sequence::create(wait(2.1f), engine::FadeOut::create(1.f), restart()));
    } else {
        audio->playEffect("nuvola_anim.mp3");
        // ScaleTo takes absolute scales, so each puff is worked out from the scale the cloud had
        // when tapped.
        const float s = cloud->getScale();
        auto puff = [](float scale) { return engine::EaseInOut::create(engine::ScaleTo::create(0.3f, scale), 1.f); };
        cloud->runAction(
            engine::Sequence::create(puff(1.5f * s), puff(s), puff(1.5f * s), puff(s), puff(2.5f * s), restart()));
        // Runs beside the puffs: five of 0.3 seconds make 1.5, and this fade covers the last one,
        // from 1.2 to 1.5.
        cloud->runAction(engine::Sequence::create(wait(1.2f), engine::FadeOut::create(0.3f)));
    }
}

void puzzlePageLayer::startNuvola(KORVO_TouchObject* cloud) {
    const engine::Size screen = getScreenSize();
    // The puff's fade ends on the frame its scaling calls this: stopped, or the cloud would cross unseen.
    cloud->stopAllActions();
    cloud->setLocked(false);
    seedFromClock();
    const int whole = static_cast<int>(screen.height);
    const int half = static_cast<int>(screen.height / 2.f);
    // The cloud crosses in the upper half: a height of 768 gives y from 384 to 767. The lower
    // bound of 1 keeps the remainder from dividing by zero on an empty screen.
    const float y = static_cast<float>(half + std::rand() % std::max(1, whole - half));
    // k is the cloud's depth, 0 nearest to 3 furthest, and sets its size, z-order and touch
    // priority.
    const int k = std::rand() % 4;
    // Between 14 and 39 seconds for the crossing, after a delay of 1.0 to 4.9 seconds.
    const float crossing = static_cast<float>(std::rand() % 26 + 14);
    const int delaySeconds = std::rand() % 4 + 1;
    const float delay = static_cast<float>(delaySeconds) + static_cast<float>(std::rand() % 10) / 10.f;

    cloud->setAnchorPoint({0.5f, 0.75f});
    cloud->setPosition(-cloud->getBoundingBox().size.width, y);
    cloud->setScale(1.f);
    // The height becomes 1/6, 1/8, 1/10 or 1/12 of the screen's for k from 0 to 3; at 768 that is
    // 128, 96, 76.8 or 64.
    cloud->setScale(screen.height / cloud->getContentSize().height / static_cast<float>(2 * (k + 3)));
    cloud->setDiscardTouchOnAlphaChannel(false);
    // Z-orders run from -3 for the largest clouds to -6 for the smallest, so nearer clouds pass in
    // front.
    reorderChild(cloud, -3 - k);
    // Both tap animations leave the cloud faded out, so a new crossing has to make it opaque
    // again.
    cloud->setOpacity(255);
    cloud->updatePriorityTouch(k == 0 ? 2 : k == 3 ? 7 : 5);
    // Read after the new scale is set. The cloud's middle ends one full width past the right edge,
    // so it is wholly off screen before it starts over.
    const float width = cloud->getBoundingBox().size.width;
    cloud->runAction(engine::Sequence::create(wait(delay), engine::MoveTo::create(crossing, {screen.width + width, y}),
                                              engine::CallFunc::create([this, cloud] { startNuvola(cloud); })));
}
