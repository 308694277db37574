/*
 * Loops the breathing animation and counts down a random rest, then sends the creature a random
 * idle action. That action comes back through handleInput, which picks the next state, just as it
 * does for a food. Leaving Idle discards the counter, and the next visit draws a new one.
 */
#include "game/puzzle/creature/ConiglioIdleState.h"

#include "game/puzzle/creature/ConiglioDownState.h"
#include "game/puzzle/creature/ConiglioEatOk1State.h"
#include "game/puzzle/creature/ConiglioEatOk2State.h"
#include "game/puzzle/creature/ConiglioLookingState.h"
#include "game/puzzle/creature/ConiglioObject.h"
#include "game/puzzle/creature/ConiglioOpenMouthState.h"
#include "game/puzzle/creature/ConiglioSniffingState.h"
#include "game/puzzle/creature/ConiglioUpState.h"

ConiglioIdleState* ConiglioIdleState::create() {
    auto* state = new ConiglioIdleState();
    // A draw of 0.25 gives 225 frames of rest.
    state->restCounter = chance() * 100.f + 200.f;
    state->autorelease();
    return state;
}

engine::RefPtr<ConiglioState> ConiglioIdleState::handleInput(ConiglioObject*, int input) {
    switch (input) {
        case ConiglioObject::InputSniff:
            return ConiglioSniffingState::create();
        case ConiglioObject::InputLook:
            return ConiglioLookingState::create();
        case ConiglioObject::InputFood:
            return ConiglioOpenMouthState::create();
        // Without an open mouth there is nothing to chew, so the happy reaction starts directly;
        // in ConiglioMouthBreathState the same input starts chewing.
        case ConiglioObject::InputGoodFood:
            if (chance() > 0.5f) return ConiglioEatOk1State::create();
            return ConiglioEatOk2State::create();
        case ConiglioObject::InputSniffOrLook:
            if (chance() > 0.5f) return ConiglioSniffingState::create();
            return ConiglioLookingState::create();
        case ConiglioObject::InputUp:
            return ConiglioUpState::create();
        case ConiglioObject::InputDown:
            return ConiglioDownState::create();
        default:
            return nullptr;
    }
}

// The rest is counted in frames, not seconds.
void ConiglioIdleState::updateState(float dt, ConiglioObject* creature) {
    ConiglioState::updateState(dt, creature);
    restCounter -= 1.f;
    // Every action randomIdleAction can return has a case above, so the state is left on this
    // frame. A counter of 200.5 gets here on the 201st update.
    if (restCounter <= 0.f) creature->handleInput(ConiglioObject::randomIdleAction());
}

void ConiglioIdleState::enter(ConiglioObject* creature) {
    playLooping(creature, ANIMATION);
}

void ConiglioIdleState::exit(ConiglioObject* creature) {
    // Undoes the playLooping of enter before the base class finishes the exit.
    stopLooping(creature);
    ConiglioState::exit(creature);
}
