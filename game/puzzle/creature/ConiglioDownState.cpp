/*
 * Plays the crouch that Idle starts on InputDown and returns to Idle on InputDone.
 */
#include "game/puzzle/creature/ConiglioDownState.h"

#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioDownState* ConiglioDownState::create() {
    return static_cast<ConiglioDownState*>((new ConiglioDownState())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioDownState::handleInput(ConiglioObject*, int input) {
    if (input == ConiglioObject::InputDone) return ConiglioIdleState::create();
    // Other inputs, food included, are dropped here and not kept for later.
    return nullptr;
}

void ConiglioDownState::enter(ConiglioObject* creature) {
    playOnce(creature, ANIMATION, ConiglioObject::InputDone);
}
