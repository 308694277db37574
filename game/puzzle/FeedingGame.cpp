/*
 * Runs a loop of falling, dragging and eating on the page's nodes. init() builds the creature, the
 * plate and all foods, which wait above the screen; fallingFood() drops one of them onto the
 * plate. pickUpFood() sends that food back up and puts a copy under the finger, and update() turns
 * the copy's distance from the mouth into inputs for the creature's state machine. The copy ends
 * either in throwAway() or, when the creature calls back, in masticazione(); both finish in
 * removeCurrentFood(), which drops the next food.
 */
#include "game/puzzle/FeedingGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "game/puzzle/AudioDataObj.h"
#include "game/puzzle/FoodCatalog.h"
#include "game/puzzle/creature/ConiglioObject.h"
#include "game/puzzle/creature/ConiglioState.h"
#include "skeleton/SkeletonNode.h"

using namespace engine;

namespace {

// Foods are drawn over the creature and the plate, and crumbs over all three.
constexpr int kCreatureZ = 1;
constexpr int kPlateZ = 1;
constexpr int kFoodZ = 2;
constexpr int kCrumbZ = 100;

// Sizes in window heights.
constexpr float kPlateHeight = 0.2f;
constexpr float kFoodHeight = 0.15f;
constexpr float kHeldFoodHeight = 0.18f;
constexpr float kCrumbHeight = 0.03f;
// Nearer the mouth than this (in screen heights) the food is at the mouth.
constexpr float kMouthReach = 0.2f;

constexpr int kCrumbPasses = 4;
constexpr int kCrumbsPerPass = 3;
// The three specks inside a crumb: size against the crumb's, and place in its content box.
constexpr struct {
    float size;
    Vec2 place;
} kSpecks[] = {{0.3f, {0.25f, 0.25f}}, {0.15f, {0.75f, 0.25f}}, {0.08f, {0.75f, 0.75f}}};

// Keywords of the creature's states as keyword() returns them. They are compared as text, so they
// must stay spelled exactly as the states spell them; a mismatch gives no error, the branch is
// just not taken.
const char* const kBreathing = "breath1";
const char* const kMouthOpenBreathing = "eat_apertura_breath";
const char* const kMouthOpening = "eat_apertura";
const char* const kChewing = "eat_masticazione";

float chance() {
    return ConiglioState::chance();
}

// The uniform scale that makes the node `fraction` of `height` tall; 1 for an empty picture.
float scaleForHeight(const Node& node, float height, float fraction) {
    const float own = node.getContentSize().height;
    return own > 0.f ? height / own * fraction : 1.f;
}

// The integer part, 0 for what is no number an int can hold.
int integerPart(float value) {
    // Casting NaN, an infinity or a value too large for int is undefined in C++, so these are
    // caught before the cast. 1.0e9 still fits a 32-bit int; 2.7 gives 2.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9f) return 0;
    return static_cast<int>(value);
}

std::string crumbPicture(int k) {
    char name[64];
    std::snprintf(name, sizeof name, FeedingGame::CRUMB_PICTURE, k);
    return name;
}

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

FeedingGame* FeedingGame::create(Node* page, const Size& screen, const Setup& setup) {
    auto* game = new FeedingGame();
    if (!game->init(page, screen, setup)) {
        game->release();
        return nullptr;
    }
    game->autorelease();
    return game;
}

void FeedingGame::reportError(const std::string& what) {
    Log::error("FeedingGame: ", what);
    KORVO_Bridge::sharedBridge()->trackEvent("Error", "FeedingGame", what, 0);
}

bool FeedingGame::init(Node* pageNode, const Size& screenSize, const Setup& setup) {
    if (!pageNode) return false;
    page = pageNode;
    screen = screenSize;
    // Pictures are sized by the window's height, while positions, drag limits and the mouth's
    // reach use the screen size the page passed in.
    windowHeight = Director::getInstance()->getWinSize().height;
    key = setup.key;
    const std::string id = std::to_string(key);

    creature = ConiglioObject::create(id + "_skeleton.json", id + "_skeleton.atlas");
    plate = Sprite::create(PLATE_PICTURE);
    // Both are checked before anything is added to the page, so a failed set-up leaves no nodes
    // behind there.
    if (!creature || !plate) {
        reportError(creature ? std::string("no plate '") + PLATE_PICTURE + "'" : "no creature for dinosaur " + id);
        creature = nullptr;
        plate = nullptr;
        return false;
    }
    creature->setName("creature");
    if (setup.picture) {
        creature->setScale(setup.picture->getScaleX(), setup.picture->getScaleY());
        creature->setPosition(setup.picture->getPosition());
    }
    // Only the skeleton is made transparent; the creature already stands in its place while the
    // puzzle is played, until showCreature() restores the opacity.
    if (skeleton::SkeletonNode* body = creature->getSkeleton()) body->setOpacity(0);
    creature->setAlimentationType(integerPart(setup.alimType));
    page->addChild(creature, kCreatureZ);
    loadAudioData();
    // Must follow the copying of the picture's scale, which would otherwise overwrite the flip.
    // The size is kept: 0.5 becomes -0.5.
    if (setup.toFlip > 0.f) creature->setScaleX(-creature->getScaleX());
    creature->setSelectorEventChew(this, &FeedingGame::masticazione);

    plate->setName("plate");
    plate->setScale(scaleForHeight(*plate, windowHeight, kPlateHeight));
    plate->setAnchorPoint({0.f, 0.f});
    plate->setPosition(0.f, 0.f);
    plate->setVisible(false);
    page->addChild(plate, kPlateZ);

    const Size plateSize = plate->getBoundingBox().size;
    // On a screen 1000 high with a plate 200 high, foods wait at y 1400, out of sight, and come to
    // rest at y 150, in the upper part of the plate.
    foodWaitPoint = {plateSize.width / 2.f, 1.4f * screen.height};
    foodRestPoint = {plateSize.width / 2.f, 0.75f * plateSize.height};
    const std::vector<int> good = FoodCatalog::goodTags(creature->getAlimentationType());
    for (const FoodCatalog::Food& entry : FoodCatalog::foods()) {
        KORVO_TouchObject* food = KORVO_TouchObject::create(entry.file);
        if (!food) {
            reportError(std::string("no food '") + entry.file + "'");
            continue;
        }
        food->setName("food");
        food->setScale(scaleForHeight(*food, windowHeight, kFoodHeight));
        food->setTag(entry.tag);
        food->setNotPassThrough(false);
        food->setPosition(foodWaitPoint);
        page->addChild(food, kFoodZ);
        // A food counts as bad only if the creature's type has good foods at all. For an unknown
        // type both lists stay empty, which fallingFood() takes as nothing to feed.
        if (std::find(good.begin(), good.end(), entry.tag) != good.end())
            goodFoods.push_back(food);
        else if (!good.empty())
            badFoods.push_back(food);
    }
    return true;
}

void FeedingGame::loadAudioData() {
    AudioDataObj::read(key).applyTo(*creature);
}

std::string FeedingGame::keyword() const {
    ConiglioState* state = creature->getState();
    return state ? state->getKeyword() : std::string();
}

bool FeedingGame::isGoodFood(int tag) const {
    return std::any_of(goodFoods.begin(), goodFoods.end(),
                       [tag](const KORVO_TouchObject* f) { return f->getTag() == tag; });
}

void FeedingGame::showCreature() {
    if (skeleton::SkeletonNode* body = creature->getSkeleton()) body->setOpacity(255);
}

// The mouth point and the eye's rest position are read once, after the state machine has started.
// Dragging, the mouth test and the crumbs all use these stored values, so they do not follow later
// movements of the creature.
void FeedingGame::runBreathingAnimation() {
    plate->setVisible(true);
    creature->startFSM();
    fallingFood();
    mouthPoint = creature->getMouthPoint();
    pupilRest = creature->getPupilPosition();
    Trace::recordEvent("feeding", {{"mouth", {mouthPoint.x, mouthPoint.y}}});
}

void FeedingGame::fallingFood() {
    // A food still falling or springing back keeps its turn; a second call must not start another
    // set of actions on top.
    if (plateFood && plateFood->getNumberOfRunningActions() > 0) return;
    // Remainders 70 to 99 choose a bad food, which is 30 in 100.
    const bool bad = Random::shared().nextUInt32() % 100 > 69;
    const std::vector<KORVO_TouchObject*>& family = bad ? badFoods : goodFoods;
    if (family.empty()) {
        // A dinosaur of no known diet has nothing to eat; it lives on without food.
        if (!emptyFamilyReported) {
            emptyFamilyReported = true;
            reportError("no foods for alimentation type " + std::to_string(creature->getAlimentationType()));
        }
        return;
    }
    KORVO_TouchObject* next = family[Random::shared().nextUInt32() % family.size()];
    // The name moves with the role, so that one food at a time is called "plateFood".
    if (plateFood && plateFood != next) plateFood->setName("food");
    plateFood = next;
    plateFood->setName("plateFood");

    // The resting scale is read while no action runs, so the squash returns to it exactly. At a
    // scale of 0.5 the food flattens to 0.7 by 0.3 just as it lands after 1 second (0.7 + 0.3),
    // then springs back during 0.4 seconds. It can be picked up only after these 1.4 seconds.
    const float scaleX = plateFood->getScaleX(), scaleY = plateFood->getScaleY();
    auto* fall = EaseOut::create(MoveTo::create(1.0f, foodRestPoint), 0.5f);
    auto* squash = Sequence::create(DelayTime::create(0.7f),
                                    EaseOut::create(ScaleTo::create(0.3f, scaleX * 1.4f, scaleY * 0.6f), 0.7f),
                                    EaseElasticOut::create(ScaleTo::create(0.4f, scaleX, scaleY), 0.4f));
    plateFood->runAction(Spawn::create(fall, squash));
}

bool FeedingGame::pickUpFood(Touch* touch) {
    if (draggedFood || !plateFood || plateFood->getNumberOfRunningActions() > 0) return false;
    if (!plateFood->containsTouchLocation(touch->getLocation())) return false;

    // The finger gets a new object from the same picture, destroyed when it is eaten or thrown.
    // The plate's food goes back to its waiting point and is used again. The tag is copied because
    // update() and the crumb colours depend on it.
    draggedFood = KORVO_TouchObject::create(plateFood->getfilename());
    if (!draggedFood) return false;
    draggedFood->setName("draggedFood");
    draggedFood->setTag(plateFood->getTag());
    draggedFood->setPosition(page->convertToNodeSpace(touch->getLocation()));
    draggedFood->setAnchorPoint({0.5f, 0.5f});
    dragFoodScale = scaleForHeight(*draggedFood, windowHeight, kHeldFoodHeight);
    draggedFood->setScale(dragFoodScale);
    page->addChild(draggedFood, kFoodZ);
    draggedFood->setCurrTouchId(touch->getId());

    plateFood->setPosition(foodWaitPoint);
    creature->setHasFood(true);
    creature->handleInput(ConiglioObject::InputFood);

    // The mouth may not close until a second after this pick-up, even if the food is dropped at
    // once. The previous timer is stopped by its tag first; otherwise, after two quick pick-ups,
    // the older one would allow closing too early.
    closeMouthEnabled = false;
    page->stopActionByTag(CLOSE_MOUTH_ACTION_TAG);
    Action* later =
        Sequence::create(DelayTime::create(CLOSE_MOUTH_DELAY), CallFunc::create([this] { enableCloseMouth(); }));
    later->setTag(CLOSE_MOUTH_ACTION_TAG);
    page->runAction(later);
    return true;
}

bool FeedingGame::dragFood(Touch* touch) {
    if (!draggedFood || touch->getId() != draggedFood->getCurrTouchId()) return false;
    const Vec2 moved =
        page->convertToNodeSpace(touch->getLocation()) - page->convertToNodeSpace(touch->getPreviousLocation());
    Vec2 at = draggedFood->getPosition() + moved;
    // The limits apply to the food's centre, so at an edge half of it can still hang outside.
    at.x = std::clamp(at.x, 0.f, screen.width);
    at.y = std::clamp(at.y, 0.f, screen.height);
    draggedFood->setPosition(at);

    // Smaller as it nears the mouth, never below half its size.
    const float shrink = distance(mouthPoint, at) / (screen.height / 2.f);
    // The distance in half screen heights serves directly as the scale. With a height of 1000 and
    // a held scale of 0.6, a distance of 400 gives 0.8, cut to 0.6; 250 gives 0.5; 100 gives 0.2,
    // raised to 0.3.
    draggedFood->setScale(std::clamp(shrink, dragFoodScale / 2.f, dragFoodScale));
    creature->lookToward(at, screen, pupilRest);
    return true;
}

void FeedingGame::releaseFood(Touch* touch) {
    if (!draggedFood || touch->getId() != draggedFood->getCurrTouchId()) return;
    draggedFood->setCurrTouchId(-1);
    // Already being swallowed or thrown.
    if (draggedFood->getNumberOfRunningActions() > 0) return;
    const std::string where = keyword();
    const bool mouthTakesIt = where == kMouthOpenBreathing || where == kMouthOpening || where == kChewing;
    // A food let go at the open mouth stays there as the held food, so that update() can still
    // offer it and the chew can still take it. The flag tested is the one from the latest
    // update().
    if (mouthTakesIt && creature->getFoodOnMouth()) return;
    throwAway(draggedFood);
    creature->setPupilPosition(pupilRest);
}

// Sends the food off in a random hop while it spins, fades and shrinks to nothing. With every
// chance at 0.5 it takes 0.625 seconds, rises 0.375 screen heights, does not drift sideways and
// turns 180 degrees. It remains the held food until the last step removes it, so no other food can
// be picked up meanwhile.
void FeedingGame::throwAway(KORVO_TouchObject* food) {
    const float r0 = chance(), r1 = chance(), r2 = chance(), r3 = chance(), r4 = chance();
    const float t = 0.5f + 0.25f * r0;
    const float W = screen.width, H = screen.height;
    auto* hop = JumpBy::create(t, {0.33f * W * (2.f * r1 - 1.f), 0.25f * H + 0.25f * H * r2}, 0.5f * H * r3, 1);
    auto* tumble = RotateBy::create(t, (2.f * r4 - 1.f) * 720.f + 180.f);
    food->runAction(Sequence::create(Spawn::create(hop, tumble, FadeOut::create(t), ScaleTo::create(t, 0.f)),
                                     CallFunc::create([this] { removeCurrentFood(); })));
}

void FeedingGame::update(float) {
    // While the held food is being thrown or swallowed, the creature gets no new input and its
    // mouth flag keeps its last value.
    if (draggedFood && draggedFood->getNumberOfRunningActions() > 0) return;
    const bool onMouth = draggedFood && distance(draggedFood->getPosition(), mouthPoint) < kMouthReach * screen.height;
    creature->setFoodOnMouth(onMouth);
    const std::string where = keyword();
    if (draggedFood) {
        if (where == kBreathing) {
            // Repeated in each frame in which the creature is still breathing with a closed mouth,
            // so a food lifted while it was busy with another state is noticed once it returns to
            // this one.
            creature->handleInput(ConiglioObject::InputFood);
        } else if (where == kMouthOpenBreathing && onMouth) {
            // Good or bad is decided only once the mouth is fully open. A food brought during the
            // opening waits, and is offered in the first frame after the state changes.
            creature->handleInput(isGoodFood(draggedFood->getTag()) ? ConiglioObject::InputGoodFood
                                                                    : ConiglioObject::InputBadFood);
        }
    } else if (closeMouthEnabled && (where == kMouthOpenBreathing || where == kMouthOpening) && !onMouth) {
        creature->handleInput(ConiglioObject::InputCloseMouth);
    }
}

void FeedingGame::enableCloseMouth() {
    closeMouthEnabled = true;
}

// Called by the creature through the selector set in init(). It throws 4 times 3, so 12 crumbs,
// each with its own crunch, then draws the food into the mouth within 0.1 seconds.
void FeedingGame::masticazione(Ref*) {
    if (!draggedFood) return;
    const int tag = draggedFood->getTag();
    for (int pass = 0; pass < kCrumbPasses; ++pass) {
        for (int k = 0; k < kCrumbsPerPass; ++k) throwCrumb(k, tag);
    }
    // Ends a tumble that may be running; its last step would otherwise remove the food as well.
    draggedFood->stopAllActions();
    draggedFood->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.1f, 0.f), MoveTo::create(0.1f, mouthPoint)),
                                            CallFunc::create([this] { removeCurrentFood(); })));
}

void FeedingGame::throwCrumb(int k, int tag) {
    KORVO_TouchObject* crumb = KORVO_TouchObject::create(crumbPicture(k));
    if (crumb) {
        crumb->setName("crumb");
        crumb->setScale(scaleForHeight(*crumb, windowHeight, kCrumbHeight));
        crumb->setPosition(mouthPoint);
        crumb->setRotation(chance() * 360.f);
        // The specks fade with their crumb.
        crumb->setCascadeOpacityEnabled(true);
        page->addChild(crumb, kCrumbZ);
        const Color3B colour = FoodCatalog::crumbColor(tag, k);
        crumb->setColor(colour);
        const Size crumbSize = crumb->getContentSize();
        for (int speck = 0; speck < int(std::size(kSpecks)); ++speck) {
            Sprite* piece = Sprite::create(crumbPicture(speck));
            if (!piece) continue;
            // Measured against the crumb's unscaled height, because a child is scaled along with
            // its parent. In a crumb picture of 100 by 100 the first speck is 30 high and sits at
            // (25, 25).
            piece->setScale(scaleForHeight(*piece, crumbSize.height, kSpecks[speck].size));
            piece->setPosition(crumbSize.width * kSpecks[speck].place.x, crumbSize.height * kSpecks[speck].place.y);
            piece->setColor(colour);
            crumb->addChild(piece);
        }
        const float t = 0.5f + 0.5f * chance();
        const float r = chance(), r2 = chance(), r3 = chance();
        auto* flight = Spawn::create(
            JumpBy::create(t, {0.1f * screen.width * r, 0.1f * screen.height * r2}, 0.15f * screen.height * r3, 1),
            RotateBy::create(t, 720.f * chance()), FadeOut::create(t));
        // The crumb removes itself after its flight; the game keeps no pointer to it.
        crumb->runAction(Sequence::create(EaseSineInOut::create(flight), RemoveSelf::create()));
    } else {
        reportError("no crumb '" + crumbPicture(k) + "'");
    }
    KORVO_AudioEngine::sharedInstance()->playEffect(CRUNCH_SOUND);
}

// Both endings of a held food meet here. The pointer is cleared before the next food falls, since
// pickUpFood() refuses while it is set. A call without a held food does nothing, so it cannot drop
// an extra one.
void FeedingGame::removeCurrentFood() {
    if (!draggedFood) return;
    draggedFood->removeFromParentAndCleanup(true);
    draggedFood = nullptr;
    creature->setHasFood(false);
    fallingFood();
}
