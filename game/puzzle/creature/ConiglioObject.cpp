/*
 * Runs the creature: an input goes to the current state, and the state it answers with, if any,
 * takes over through changeState. Each frame, update moves the skeleton and then the state. Inputs
 * are dropped until startFSM has set the first state. The geometry methods carry bone positions
 * into the parent's space and back, and a missing bone is reported once and met with a fallback.
 */
#include "game/puzzle/creature/ConiglioObject.h"

#include <algorithm>
#include <cmath>

#include "KORVO/KORVO_Bridge.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/puzzle/creature/ConiglioIdleState.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

namespace {

constexpr ConiglioObject::ConiglioInput kIdleActions[] = {ConiglioObject::InputSniff, ConiglioObject::InputLook,
                                                          ConiglioObject::InputGoodFood, ConiglioObject::InputUp,
                                                          ConiglioObject::InputDown};
// The pupil's reach, in screen heights, and how far off the eye a food turns it fully.
constexpr float kPupilReach = 0.02f;
// A food 0.2 / 0.9, about 0.22 of the screen, away from the eye on an axis turns it fully on that
// axis.
constexpr float kLookGain = 0.9f;
// With the reach above, the pupil moves at most 0.2 x 0.02 = 0.004 screen heights on each axis: 4
// units for a height of 1000.
constexpr float kLookLimit = 0.2f;

}  // namespace

ConiglioObject* ConiglioObject::create(const std::string& jsonFile, const std::string& atlasFile) {
    return engine::initAutoreleasedWith(
        new ConiglioObject(), [&](ConiglioObject* creature) { return creature->initWithJson(jsonFile, atlasFile); });
}

ConiglioObject::~ConiglioObject() {
    // The skeleton's events would otherwise call a creature that is gone, were the skeleton kept.
    if (skeleton) skeleton->getState().onEvent = nullptr;
}

void ConiglioObject::startFSM() {
    // A second call changes nothing, so a running state isn't restarted.
    if (state) return;
    if (skeleton) {
        // The handler holds a plain pointer to the creature, which is why the destructor clears
        // it.
        skeleton->getState().onEvent = [this](skeleton::TrackEntry&, const skeleton::Event& event) {
            if (event.data && event.data->name == CHEW_EVENT) eventChew();
        };
    }
    state = ConiglioIdleState::create();
    state->enter(this);
}

void ConiglioObject::eventChew() {
    selectorEventChew(this);
}

ConiglioObject::ConiglioInput ConiglioObject::randomIdleAction() {
    // The remainder is an index into the table: a draw of 7 gives 7 % 5 = 2, InputGoodFood.
    return kIdleActions[engine::Random::shared().nextUInt32() % std::size(kIdleActions)];
}

void ConiglioObject::handleInput(ConiglioInput input) {
    if (!state) return;
    // The state answering may be released by the change it asks for.
    const engine::RefPtr<ConiglioState> current = state;
    engine::RefPtr<ConiglioState> next = current->handleInput(this, input);
    // A null answer means the input is ignored and the state goes on without a new exit or enter.
    if (next) changeState(std::move(next));
}

void ConiglioObject::changeState(engine::RefPtr<ConiglioState> next) {
    // Replaces the reference to the state before this one, which may free that state. It is set
    // before exit and enter run, so getOldState already gives the state being left.
    oldState = state;
    if (oldState) oldState->exit(this);
    state = std::move(next);
    if (state) state->enter(this);
}

void ConiglioObject::update(float dt) {
    KORVO_SkeletonNode::update(dt);
    if (!state) return;
    // Held for the length of the call, since updateState may change the state, as Idle does when
    // its rest is over.
    const engine::RefPtr<ConiglioState> current = state;
    current->updateState(dt, this);
}

void ConiglioObject::eventPressedInternal(engine::Touch*) {
    if (state) handleInput(randomIdleAction());
}

void ConiglioObject::eventReleasedInternal(engine::Touch*) {}
void ConiglioObject::eventCancelledInternal(engine::Touch*) {}

void ConiglioObject::reportFault(const std::string& what) {
    // Faults are told apart by their full text, so a bone looked up every frame is reported once,
    // while another missing bone still gets its own report.
    if (!reportedFaults.insert(what).second) return;
    engine::Log::error("ConiglioObject: ", what);
    KORVO_Bridge::sharedBridge()->trackEvent("Error", getDescription(), what, 0);
}

skeleton::Bone* ConiglioObject::bone(const char* name) {
    skeleton::Bone* found = skeleton ? skeleton->findBone(name) : nullptr;
    if (!found) reportFault(std::string("no bone '") + name + "'");
    return found;
}

Vec2 ConiglioObject::skeletonToParent(const Vec2& point) const {
    // Two steps, from the skeleton to the creature and from there to the parent; parentToSkeleton
    // undoes them in the opposite order.
    const Vec2 inCreature = skeleton ? skeleton->getNodeToParentTransform().apply(point) : point;
    return getNodeToParentTransform().apply(inCreature);
}

Vec2 ConiglioObject::parentToSkeleton(const Vec2& point) const {
    const Vec2 inCreature = getParentToNodeTransform().apply(point);
    return skeleton ? skeleton->getParentToNodeTransform().apply(inCreature) : inCreature;
}

Vec2 ConiglioObject::getMouthPoint() {
    skeleton::Bone* mouth = bone(MOUTH_BONE);
    // The creature's position is already in the parent's space, so the fallback needs no
    // conversion.
    return mouth ? skeletonToParent(mouth->worldPosition()) : getPosition();
}

Vec2 ConiglioObject::getPupilPosition() {
    skeleton::Bone* pupil = bone(PUPIL_BONE);
    return pupil ? Vec2{pupil->x, pupil->y} : Vec2{};
}

void ConiglioObject::setPupilPosition(const Vec2& position) {
    if (skeleton::Bone* pupil = bone(PUPIL_BONE)) {
        pupil->x = position.x;
        pupil->y = position.y;
    }
}

Vec2 ConiglioObject::pupilPointInParent(const Vec2& pupilPosition) {
    skeleton::Bone* eye = bone(EYE_BONE);
    // Here the pupil position is a point in the eye's space, so the eye's world transform comes
    // before the step to the parent.
    return eye ? skeletonToParent(eye->localToWorld(pupilPosition)) : Vec2{};
}

// Both the eye and the food are taken in the parent's space, so a scaled, moved or mirrored
// creature looks the right way; the target goes back through the eye's own transform, the space
// the pupil's position is written in.
void ConiglioObject::lookToward(const Vec2& target, const engine::Size& screen, const Vec2& pupilRest) {
    skeleton::Bone* eye = bone(EYE_BONE);
    skeleton::Bone* pupil = bone(PUPIL_BONE);
    // Written as "not greater than 0" so that a NaN size is refused too; the divisions below need
    // both sides positive.
    if (!eye || !pupil || !(screen.width > 0.f) || !(screen.height > 0.f)) return;
    // clamp lets a NaN through, and it would end up in the bone's position.
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) return;
    const float reach = kPupilReach * screen.height;
    const Vec2 eyeCentre = skeletonToParent(eye->worldPosition());
    // On a 1000 x 800 screen, a food 100 to the right gives 100 / 1000 x 0.9 = 0.09, and with a
    // reach of 16 a shift of 1.44. At 300 to the right, 0.27 is cut to 0.2 and the shift is 3.2.
    const Vec2 turn{std::clamp((target.x - eyeCentre.x) / screen.width * kLookGain, -kLookLimit, kLookLimit),
                    std::clamp((target.y - eyeCentre.y) / screen.height * kLookGain, -kLookLimit, kLookLimit)};
    // Starts from the given rest and not from the pupil's present place, so repeated calls don't
    // add up.
    const Vec2 rest = skeletonToParent(eye->localToWorld(pupilRest));
    const Vec2 looked{rest.x + turn.x * reach, rest.y + turn.y * reach};
    const Vec2 local = eye->worldToLocal(parentToSkeleton(looked));
    pupil->x = local.x;
    pupil->y = local.y;
}
