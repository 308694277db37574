/*
 * Plays the "up" animation once and answers its end, fed back as InputDone, with
 * ConiglioIdleState; every other input is ignored, so none of them cuts the stretch short.
 */
#include "game/puzzle/creature/ConiglioUpState.h"

#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioUpState* ConiglioUpState::create() {
    return static_cast<ConiglioUpState*>((new ConiglioUpState())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioUpState::handleInput(ConiglioObject*, int input) {
    if (input == ConiglioObject::InputDone) return ConiglioIdleState::create();
    return nullptr;
}

void ConiglioUpState::enter(ConiglioObject* creature) {
    playOnce(creature, ANIMATION, ConiglioObject::InputDone);
}
