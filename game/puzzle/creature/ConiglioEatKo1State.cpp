/*
 * Plays the first reaction to a bad food with its sound, then returns to Idle on InputDone.
 */
#include "game/puzzle/creature/ConiglioEatKo1State.h"

#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioEatKo1State* ConiglioEatKo1State::create() {
    return static_cast<ConiglioEatKo1State*>((new ConiglioEatKo1State())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioEatKo1State::handleInput(ConiglioObject*, int input) {
    if (input == ConiglioObject::InputDone) return ConiglioIdleState::create();
    // Null leaves the reaction running whatever else comes in.
    return nullptr;
}

void ConiglioEatKo1State::enter(ConiglioObject* creature) {
    playOnce(creature, ANIMATION, ConiglioObject::InputDone);
    // The sound is read from the creature, so each creature can have its own.
    playSound(creature->getAudioFile_bad1());
}
