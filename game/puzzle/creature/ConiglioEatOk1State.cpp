/*
 * Plays the first happy reaction with its sound, then returns to Idle on InputDone.
 */
#include "game/puzzle/creature/ConiglioEatOk1State.h"

#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioEatOk1State* ConiglioEatOk1State::create() {
    return static_cast<ConiglioEatOk1State*>((new ConiglioEatOk1State())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioEatOk1State::handleInput(ConiglioObject*, int input) {
    if (input == ConiglioObject::InputDone) return ConiglioIdleState::create();
    // Null leaves the reaction running whatever else comes in.
    return nullptr;
}

void ConiglioEatOk1State::enter(ConiglioObject* creature) {
    playOnce(creature, ANIMATION, ConiglioObject::InputDone);
    // The sound is read from the creature, so each creature can have its own.
    playSound(creature->getAudioFile_good1());
}
