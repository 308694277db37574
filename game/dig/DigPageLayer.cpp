/*
 * Runs the dig from the first tap to the landing of the last bone. Setup loads the earth frames
 * and positions before it makes the pits, and the number of bones placed then gives each bone's
 * share of the bar. A tap goes through the swing, the pit lookup and a dig step; a pit that is dug
 * out leaves the list of open pits, and a bone in it starts its flight. Two counts finish at
 * different moments: the percentage is full when the last bone is uncovered, while bonesLeft
 * reaches zero only when it has landed. A one-second tick shows hints in between.
 */
#include "game/dig/DigPageLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleExplosion.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprite/ProgressBar.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextureCache.h"
#include "game/GameManager.h"
#include "game/dig/CunettePositionsReader.h"

namespace {

constexpr const char* COUNT_TICK = "countTickUpdate";

// The time of day in microseconds, from the director's wall clock.
int64_t timeOfDayMicroseconds() {
    return static_cast<int64_t>(std::llround(engine::Director::getInstance()->getWallClockTime() * 1e6));
}

// Seeds the C generator from the time of day, whole seconds times microseconds, in unsigned
// arithmetic (the product overflows 32 bits most of the time).
void seedFromTimeOfDay() {
    const int64_t now = timeOfDayMicroseconds();
    const auto seconds = static_cast<uint32_t>(static_cast<uint64_t>(now / 1000000));
    const auto microseconds = static_cast<uint32_t>(now % 1000000);
    // The product wraps modulo 2^32: 1000000000 seconds times 10 microseconds is 10000000000,
    // which leaves the seed 1410065408.
    std::srand(seconds * microseconds);
}

// A value in [-range / 2, range / 2], as the debris spins want it.
float spread(float range) {
    // A draw of 0 gives -range / 2 and one of 9999 gives range / 2, so spread(20) runs from -10 to
    // 10.
    return static_cast<float>(engine::Random::shared().nextUInt32() % 10000) * range / 9999.f - range / 2;
}

// The pointers are borrowed: the page's own lists hold the references, and each pit takes further
// ones in setSequence.
std::vector<engine::SpriteFrame*> raw(const std::vector<engine::RefPtr<engine::SpriteFrame>>& frames) {
    std::vector<engine::SpriteFrame*> out;
    for (const auto& frame : frames) out.push_back(frame.get());
    return out;
}

}  // namespace

DigPageLayer* DigPageLayer::create() {
    return engine::initAutoreleased(new DigPageLayer());
}

DigPageLayer::~DigPageLayer() = default;

bool DigPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    enableSingleTouch(DispatchByNode);
    bonesLeft = 0;
    lastDigSound = -1;
    hintCountdown = FIRST_HINT;
    key = GameManager::sharedInstance()->getKey();
    const engine::Size screen = getScreenSize();

    background = engine::Sprite::create("bg_scavo.png");
    if (background) {
        background->setName("background");
        background->setScale(screen.width / background->getContentSize().width,
                             screen.height / background->getContentSize().height);
        background->setPosition(getscreenMiddle());
        addChild(background, 0);
    }
    addButtons();
    // The page opens even when loading fails: without frames or positions createPits makes no pit,
    // and bonesLeft stays 0.
    loadFrames();
    loadPositions();
    createPits();
    percentage = 0.f;
    // A dinosaur without bones has nothing to collect: no share to divide.
    percentPerBone = bonesLeft > 0 ? 100.f / static_cast<float>(bonesLeft) : 0.f;

    orangeButton = KORVO_Button::create("btn_orange_big.png");
    if (orangeButton) {
        orangeButton->setName("orangeButton");
        orangeButtonScale =
            static_cast<float>(static_cast<double>(screen.height) / orangeButton->getContentSize().height * 0.8);
        orangeButton->setScale(orangeButtonScale);
        orangeButton->setAnchorPoint({0.5f, 0.5f});
        orangeButton->setPosition(getscreenMiddle());
        orangeButton->setSelectorRelease(this, &DigPageLayer::buttonAvantiClick);
        addChild(orangeButton, 90);
        // Scaled to nothing until catchObject grows it back to orangeButtonScale. Its empty box
        // also keeps isOnButton from claiming taps in the middle of the page meanwhile.
        orangeButton->setScale(0.f);
    }
    addPickaxeAndHints();
    addBar();

    schedule([this](float dt) { countTickUpdate(dt); }, 1.f, COUNT_TICK);
    KORVO_Bridge::sharedBridge()->trackScreen("Dig Page");
    return true;
}

void DigPageLayer::addButtons() {
    const engine::Size screen = getScreenSize();
    const float margin = screen.height / 100;
    backButton = KORVO_Button::create("btn_back.png");
    if (backButton) {
        backButton->setName("backButton");
        backButton->setScale(screen.height / backButton->getContentSize().height / 6);
        backButton->setAnchorPoint({0.5f, 0.5f});
        // Measured after scaling, because the anchor is the button's centre and half the drawn
        // size has to be added to the margin.
        const engine::Size size = backButton->getBoundingBox().size;
        backButton->setPosition(margin + size.width / 2, screen.height - margin - size.height / 2);
        backButton->setSelectorRelease(this, &DigPageLayer::buttonIndietroClick);
        addChild(backButton, 2);
    }
    forwardButton = KORVO_Button::create("btn_forward.png");
    if (forwardButton) {
        forwardButton->setName("forwardButton");
        forwardButton->setScale(screen.height / forwardButton->getContentSize().height / 6);
        forwardButton->setAnchorPoint({0.5f, 0.5f});
        const engine::Size size = forwardButton->getBoundingBox().size;
        forwardButton->setPosition(screen.width - margin - size.width / 2, screen.height - margin - size.height / 2);
        forwardButton->setSelectorRelease(this, &DigPageLayer::buttonAvantiClick);
        // A dinosaur found before may skip the dig.
        forwardButton->setVisible(GameManager::sharedInstance()->getDinoFounded());
        addChild(forwardButton, 2);
    }
}

bool DigPageLayer::loadFrames() {
    engine::Sprite* first = engine::Sprite::create("dig1_1.png");
    if (!first) return false;
    // The first picture's width sets the square that is cut from every frame of both series. A
    // frame that will not load is skipped, which shortens its series and so the number of dig
    // steps.
    const float side = first->getContentSize().width;
    const engine::Rect square{0.f, 0.f, side, side};
    for (int i = 1; i <= FRAME_COUNT; ++i) {
        if (auto* frame = engine::SpriteFrame::create("dig1_" + std::to_string(i) + ".png", square))
            digFrames1.emplace_back(frame);
        if (auto* frame = engine::SpriteFrame::create("dig2_" + std::to_string(i) + ".png", square))
            digFrames2.emplace_back(frame);
    }
    return !digFrames1.empty() && !digFrames2.empty();
}

bool DigPageLayer::loadPositions() {
    return CunettePositionsReader::read(getScreenSize(), positions);
}

void DigPageLayer::createPits() {
    engine::Random& random = engine::Random::shared();
    std::vector<int> numbers(PIT_COUNT);
    std::iota(numbers.begin(), numbers.end(), 1);
    for (int i = 0; i < PIT_COUNT; ++i) {
        // A Fisher-Yates shuffle: r runs from 0 to 11 in the first round and is 0 in the last, so
        // place i swaps with itself or a later one, and each number from 1 to 12 stays in the list
        // exactly once.
        const int r = static_cast<int>(random.nextUInt32() % static_cast<uint32_t>(PIT_COUNT - i));
        std::swap(numbers[i], numbers[i + r]);
    }
    const engine::Size screen = getScreenSize();
    // With fewer positions than pits some shuffled numbers are left over. Their bones are not
    // counted either, so the bar can still fill up.
    const size_t count = std::min<size_t>(PIT_COUNT, positions.size());
    engine::FileUtils& files = engine::FileUtils::getInstance();
    for (size_t j = 0; j < count; ++j) {
        const std::string bone = "bone" + std::to_string(key) + "_" + std::to_string(numbers[j]) + ".png";
        const uint32_t c = random.nextUInt32();
        const std::vector<engine::SpriteFrame*> frames = raw(c % 2 == 1 ? digFrames2 : digFrames1);
        CunettaObj* pit = files.isFileExist(bone) ? CunettaObj::create(frames, bone) : nullptr;
        if (pit) {
            ++bonesLeft;
        } else {
            // No bone here, or a picture that will not load: an empty hole, not counted.
            pit = CunettaObj::create(frames, EMPTY_PIT);
            // Skipped pits leave a gap in the names, since the name follows the position's index
            // and not the number of pits made.
            if (!pit) continue;
            pit->setEmpty(true);
        }
        const uint32_t r = random.nextUInt32();
        // The box includes the earth's own scale but not yet the pit's. Dividing by it makes the
        // earth a fifth of the screen height, times 1.0 to 1.3: on a screen 768 high, earth 290
        // high with size 1.3 gets a scale of about 0.69 and stands about 200 high.
        const float earthHeight = pit->getTerra()->getBoundingBox().size.height;
        const double size = 1.0 + static_cast<double>(r % 4) / 10.0;
        pit->setName("cunetta" + std::to_string(j));
        pit->setPosition(positions[j].getPosition());
        pit->setScale(static_cast<float>(size * (screen.height / earthHeight / 5)));
        pit->removeFromDispatcher();
        pit->setDiscardTouchOnAlphaChannel(false);
        // Both lists hold plain pointers to children of this layer. digStep takes a pit out of the
        // first list only, so the second keeps every pit that was made.
        pits.push_back(pit);
        allPits.push_back(pit);
        addChild(pit, 1);
    }
}

void DigPageLayer::addPickaxeAndHints() {
    const engine::Size screen = getScreenSize();
    crocetta = engine::Sprite::create("crocetta.png");
    if (crocetta) {
        crocetta->setName("crocetta");
        crocetta->setScale(screen.height / crocetta->getContentSize().height * 0.125f);
        crocetta->setAnchorPoint({0.5f, 0.5f});
        crocetta->setOpacity(0);
        addChild(crocetta, 2);
    }
    piccone = engine::Sprite::create("piccone.png");
    pickaxeGhost = engine::Sprite::create("piccone.png");
    for (engine::Sprite* pickaxe : {piccone, pickaxeGhost}) {
        if (!pickaxe) continue;
        pickaxe->setScale(screen.height / pickaxe->getContentSize().height * 0.25f);
        pickaxe->setAnchorPoint({0.f, 0.f});
        pickaxe->setPosition(getscreenMiddle());
        addChild(pickaxe, 3);
    }
    if (piccone) piccone->setName("piccone");
    if (pickaxeGhost) {
        pickaxeGhost->setName("pickaxeGhost");
        pickaxeGhost->setOpacity(0);
    }
    using namespace engine;
    // Made once and held by a reference, so that it outlives each run and can be started again by
    // the next tap. onTouchBegan starts it only while the pickaxe has no action running.
    pickaxeSwing = Sequence::create(EaseInOut::create(RotateTo::create(0.15f, -90.f), 0.3f),
                                    EaseInOut::create(RotateTo::create(0.15f, 0.f), 0.3f));
}

void DigPageLayer::addBar() {
    const engine::Size screen = getScreenSize();
    barBackground = engine::Sprite::create("bar_background2.png");
    if (!barBackground) return;
    barBackground->setName("barBackground");
    barBackground->setScale(screen.width / barBackground->getContentSize().width * 0.5f);
    barBackground->setAnchorPoint({0.5f, 1.f});
    barBackground->setPosition(screen.width / 2, screen.height);
    addChild(barBackground, 2);
    barComplete = engine::Sprite::create("bar_background2_ok.png");
    if (barComplete) {
        barComplete->setName("barComplete");
        barComplete->setScale(barBackground->getScale());
        barComplete->setAnchorPoint({0.5f, 1.f});
        barComplete->setPosition(barBackground->getPosition());
        barComplete->setVisible(false);
        addChild(barComplete, 2);
    }
    if (engine::Sprite* line = engine::Sprite::create("bar_line2.png")) {
        barFill = engine::ProgressBar::create(line);
        barFill->setName("barFill");
        // The midpoint on the left and a change rate in x only make the fill grow from left to
        // right at full height.
        barFill->setMidpoint({0.f, 0.f});
        barFill->setBarChangeRate({1.f, 0.f});
        barFill->setAnchorPoint({0.f, 0.5f});
        // As a child of the bar's background the fill is placed in that picture's unscaled
        // coordinates and takes over its scale.
        barFill->setPosition(0.f, barBackground->getContentSize().height / 2);
        barFill->setPercentage(0.f);
        barBackground->addChild(barFill);
    }
}

void DigPageLayer::onEnter() {
    KORVO_PageLayer::onEnter();
    KORVO_Bridge::sharedBridge()->trackEvent("Start", "Dig", std::to_string(key), 0);
}

// --- Digging --------------------------------------------------------------------------------------------

bool DigPageLayer::isOnButton(const engine::Node* button, const engine::Vec2& point) {
    if (!button || !button->isVisible()) return false;
    const engine::Rect box = button->getBoundingBox();
    // A button scaled to zero has an empty box and must not hold any point.
    return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(point);
}

CunettaObj* DigPageLayer::getCunettaAt(const engine::Vec2& point) const {
    // Where the earth of two pits overlaps, the pit made first gets the tap until it is dug out.
    for (CunettaObj* pit : pits) {
        KORVO_TouchObject* earth = pit->getTerra();
        if (earth && !pit->getLocked() && earth->containsTouchLocation(point)) return pit;
    }
    return nullptr;
}

CunettaObj* DigPageLayer::getCunetta(engine::Touch* touch) const {
    return touch ? getCunettaAt(touch->getLocation()) : nullptr;
}

bool DigPageLayer::digSoundAllowed() {
    const int64_t now = timeOfDayMicroseconds();
    // The absolute difference matters when the wall clock is set back: a plain one would be
    // negative and mute the sound until the clock had caught up. Only a permitted sound moves the
    // mark, so for taps at 0, 0.31 and 0.62 seconds the first and the third are heard.
    if (lastDigSound != -1 && std::llabs(now - lastDigSound) <= DIG_SOUND_GAP_US) return false;
    lastDigSound = now;
    return true;
}

bool DigPageLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    // Refusing the touch here, before anything swings, keeps a tap on a button from digging as
    // well.
    if (isOnButton(backButton, p) || isOnButton(forwardButton, p) || isOnButton(orangeButton, p)) return false;
    // This count falls when a bone lands, not when it is uncovered, so empty pits can still be dug
    // while the last bone is in flight.
    if (bonesLeft == 0) return false;
    // A swing takes 0.15 + 0.15 seconds, and taps during it are dropped whole: they neither dig
    // nor make a sound.
    if (piccone && piccone->getNumberOfRunningActions() > 0) return false;  // still swinging

    if (piccone) {
        // The pickaxe turns about its bottom-left corner, which is therefore set one pickaxe
        // height to the right of the finger. A tap that misses every pit swings it too.
        piccone->setPosition(p.x + piccone->getBoundingBox().size.height, p.y);
        piccone->runAction(pickaxeSwing.get());
    }
    CunettaObj* pit = getCunettaAt(p);
    if (!pit) {
        if (digSoundAllowed()) KORVO_AudioEngine::sharedInstance()->playEffect("dig3.mp3");
        addDustPuff(p);
        return false;
    }
    // Only a hit puts off the next hint. A child who keeps missing still gets one when the
    // countdown runs out.
    hintCountdown = HINT_INTERVAL;
    for (engine::Sprite* hint : {pickaxeGhost, crocetta}) {
        if (!hint) continue;
        hint->stopAllActions();
        hint->setOpacity(0);
    }
    addDebrisBurst(p);
    seedFromTimeOfDay();
    // Gives 1 or 2; the third dig sound is kept for taps that miss.
    const int sound = std::rand() % 2 + 1;
    if (digSoundAllowed()) KORVO_AudioEngine::sharedInstance()->playEffect("dig" + std::to_string(sound) + ".mp3");
    digStep(pit);
    return true;
}

void DigPageLayer::digStep(CunettaObj* pit) {
    // tapCount is the number of the tap being made now. If the step needs 2, the first tap finds
    // 1, raises it to 2 and returns; the second finds them equal and completes the step.
    if (pit->tapsPerStep.empty() || pit->tapsPerStep.back() != pit->tapCount) {
        ++pit->tapCount;
        return;
    }
    pit->tapsPerStep.pop_back();
    pit->tapCount = 1;
    ++pit->stepIndex;
    KORVO_Bridge::sharedBridge()->impactFeedBack(2);
    const std::vector<engine::SpriteFrame*> sequence = pit->getSequence();
    // Frame 0 was shown at creation, so with six frames the steps 1 to 5 show frames 1 to 5, and
    // step 6 falls through to the uncovering.
    if (pit->stepIndex < static_cast<int>(sequence.size())) {
        pit->getTerra()->setSpriteFrame(sequence[static_cast<size_t>(pit->stepIndex)]);
        return;
    }
    // Dug out: what lay in the pit shows, above everything else that moves.
    pit->getTerra()->setVisible(false);
    pit->setLocked(true);
    // Puts the pit above the pickaxe and the bar, but still below the orange button at 90.
    pit->setLocalZOrder(DUG_OUT_Z);
    pits.erase(std::remove(pits.begin(), pits.end(), pit), pits.end());
    if (!pit->getEmpty()) collectBone(pit);
}

void DigPageLayer::addDustPuff(const engine::Vec2& at) {
    const engine::Color4F dust{0.68f, 0.56f, 0.42f, 1.f};
    auto* puff = engine::ParticleExplosion::createWithTotalParticles(20);
    if (!puff) return;
    puff->setTexture(engine::TextureCache::getInstance().addImage("dig_nuvoletta.png"));
    puff->setStartColor(dust);
    puff->setStartColorVar({0.f, 0.f, 0.f, 0.f});
    // The same colour with zero alpha, so the dust fades out without changing its hue.
    puff->setEndColor({dust.r, dust.g, dust.b, 0.f});
    puff->setEndColorVar({0.f, 0.f, 0.f, 0.f});
    puff->setLife(0.5f);
    puff->setLifeVar(0.4f);
    puff->setScale(2.f * (background ? background->getScaleY() : 1.f));
    // Every tap adds a new particle node, and without this the finished ones would pile up under
    // the page.
    puff->setAutoRemoveOnFinish(true);
    puff->setPosition(at);
    addChild(puff, 1);
}

void DigPageLayer::addDebrisBurst(const engine::Vec2& at) {
    const engine::Color4F earth{0.7f, 0.55f, 0.34f, 1.f};
    auto* debris = engine::ParticleExplosion::createWithTotalParticles(100);
    if (!debris) return;
    debris->setTexture(engine::TextureCache::getInstance().addImage("dig_detrito.png"));
    debris->setStartColor(earth);
    debris->setStartColorVar({0.f, 0.f, 0.f, 0.f});
    debris->setEndColor({earth.r, earth.g, earth.b, 0.f});
    debris->setEndColorVar({0.f, 0.f, 0.f, 0.f});
    debris->setStartSpin(0.f);
    // Drawn once per burst, so the spin settings differ from one burst to the next and not just
    // between particles.
    debris->setStartSpinVar(spread(20.f));
    debris->setEndSpin(spread(90.f));
    debris->setEndSpinVar(spread(60.f));
    debris->setStartSize(1.f);
    debris->setEndSize(8.f);
    debris->setLife(0.2f);
    debris->setLifeVar(0.2f);
    debris->setSpeed(100.f);
    debris->setScale(static_cast<float>(2.4 * (background ? background->getScaleY() : 1.0)));
    debris->setAutoRemoveOnFinish(true);
    debris->setPosition(at);
    addChild(debris, 1);
}

engine::Vec2 DigPageLayer::getCollectionPoint() const {
    const engine::Size screen = getScreenSize();
    const engine::Size design = background ? background->getContentSize() : engine::Size{1024.f, 768.f};
    // The target is given in pixels of the background picture, counted from its top, so y is
    // turned over. With picture and screen both 1024 by 768 it is (885, 768 - 480) = (885, 288).
    return {screen.width * 885 / design.width, screen.height - screen.height * 480 / design.height};
}

void DigPageLayer::collectBone(CunettaObj* pit) {
    using namespace engine;
    // The limit of 99 cannot be reached early: with twelve bones, the most there can be, eleven
    // make about 91.7.
    percentage += percentPerBone;
    // 99, not 100: three thirds add up to 99.99...
    if (percentage < 99.f) {
        if (barFill) barFill->runAction(ProgressTo::create(1.f, percentage));
    } else {
        if (barFill) barFill->runAction(ProgressTo::create(1.f, 100.f));
        KORVO_AudioEngine::sharedInstance()->playEffect("yeah.mp3");
        if (barComplete) barComplete->setVisible(true);
        // No more hints: every bone is out of the ground.
        unschedule(COUNT_TICK);
    }
    const float s = pit->getScale();
    const float big = static_cast<float>(static_cast<double>(s) * 1.3);
    // Three tracks run side by side. The four scalings take 4 * 0.6 = 2.4 seconds, which is the
    // delay of the other two, so the bone jumps first and then shrinks to half while it flies. The
    // landing is reported after 2.4 + 2 + 0.5 = 4.9 seconds.
    pit->runAction(Spawn::create(
        Sequence::create(ScaleTo::create(0.6f, big), ScaleTo::create(0.6f, s), ScaleTo::create(0.6f, big),
                         ScaleTo::create(0.6f, s)),
        Sequence::create(DelayTime::create(2.4f), EaseInOut::create(MoveTo::create(2.f, getCollectionPoint()), 2.f),
                         FadeOut::create(0.5f), CallFunc::create([this] { catchObject(); })),
        Sequence::create(DelayTime::create(2.4f), ScaleTo::create(2.f, s * 0.5f))));
}

void DigPageLayer::catchObject() {
    using namespace engine;
    // Must run exactly once for each bone counted in createPits, since the ending below depends on
    // reaching zero exactly.
    if (--bonesLeft != 0) return;
    if (piccone) piccone->runAction(FadeOut::create(0.3f));
    for (KORVO_Button* button : {backButton, forwardButton}) {
        if (!button) continue;
        button->runAction(FadeOut::create(0.3f));
        // Fading changes only the opacity, so the buttons are taken out of the dispatcher to stop
        // them reacting unseen.
        button->removeFromDispatcher();
    }
    KORVO_AudioEngine::sharedInstance()->playEffect("applausi.mp3");
    if (orangeButton) {
        // The sound starts after the two seconds of waiting, together with the growing of the
        // button.
        orangeButton->runAction(
            Sequence::create(DelayTime::create(2.f), CallFunc::create([this] { buttonAvantiIn(); }),
                             EaseElasticOut::create(ScaleTo::create(1.f, orangeButtonScale), 0.4f)));
    }
    KORVO_Bridge::sharedBridge()->trackEvent("End", "Dig", std::to_string(key), 0);
}

// --- Hints ------------------------------------------------------------------------------------------------

void DigPageLayer::countTickUpdate(float) {
    // Called once a second: starting from 3, the third call shows the first hint, and later ones
    // follow after 6 calls without a hit.
    if (--hintCountdown > 0) return;
    hintCountdown = HINT_INTERVAL;
    showPicconeGhost();
}

void DigPageLayer::showPicconeGhost() {
    using namespace engine;
    if (!crocetta || !pickaxeGhost) return;
    // The cross serves as the mark of a hint in progress, so a new one never starts over a running
    // one.
    if (crocetta->getNumberOfRunningActions() > 0 || bonesLeft < 1) return;
    // Drawing among the bone pits directly never loops, even when only empty pits are left.
    std::vector<CunettaObj*> bonePits;
    std::copy_if(pits.begin(), pits.end(), std::back_inserter(bonePits),
                 [](CunettaObj* pit) { return !pit->getEmpty(); });
    // Happens while the remaining bones are already in flight: bonesLeft still counts them, but no
    // open pit holds one.
    if (bonePits.empty()) return;
    CunettaObj* pit = bonePits[Random::shared().nextUInt32() % bonePits.size()];

    crocetta->setPosition(pit->getPosition());
    crocetta->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(2.f), FadeOut::create(0.5f)));
    pickaxeGhost->setPosition(pit->getPositionX() + pickaxeGhost->getBoundingBox().size.height, pit->getPositionY());
    // A tap can stop the ghost in the middle of a swing, so the angle is reset before the next
    // hint.
    pickaxeGhost->setRotation(0.f);
    auto* swing = Sequence::create(EaseInOut::create(RotateTo::create(0.5f, -90.f), 1.f),
                                   EaseInOut::create(RotateTo::create(0.5f, 0.f), 1.f));
    // Lasts 0.5 + 2 * (0.5 + 0.5) + 0.5 = 3 seconds, as long as the cross is shown, so both vanish
    // together.
    pickaxeGhost->runAction(
        Sequence::create(FadeTo::create(0.5f, 150), Repeat::create(swing, 2), FadeTo::create(0.5f, 0)));
}

// --- Leaving ------------------------------------------------------------------------------------------------

void DigPageLayer::buttonAvantiIn() {
    KORVO_AudioEngine::sharedInstance()->playEffect("boing.mp3");
}

void DigPageLayer::buttonAvantiClick(engine::Ref*) {
    // Serves both the forward button and the big orange one.
    runScene(GameManager::SceneBones, true, TransitionCurtain);
}

void DigPageLayer::buttonIndietroClick(engine::Ref*) {
    runScene(GameManager::SceneArch, true, TransitionCurtain);
}

void DigPageLayer::pauseBtnBackClick(engine::Ref*) {
    runScene(GameManager::SceneArch, true, TransitionCurtain);
}

void DigPageLayer::onKeyReleased(engine::KeyCode code, engine::Event*) {
    // The Back key opens the pause panel instead of leaving at once; other keys do nothing here.
    if (code != engine::KeyCode::Back) return;
    showPausePanel();
}
