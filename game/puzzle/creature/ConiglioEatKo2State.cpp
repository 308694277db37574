/*
 * Plays the second reaction to a bad food with its sound, then returns to Idle on InputDone.
 */
#include "game/puzzle/creature/ConiglioEatKo2State.h"

#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioEatKo2State* ConiglioEatKo2State::create() {
    return static_cast<ConiglioEatKo2State*>((new ConiglioEatKo2State())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioEatKo2State::handleInput(ConiglioObject*, int input) {
    if (input == ConiglioObject::InputDone) return ConiglioIdleState::create();
    // Null leaves the reaction running whatever else comes in.
    return nullptr;
}

void ConiglioEatKo2State::enter(ConiglioObject* creature) {
    playOnce(creature, ANIMATION, ConiglioObject::InputDone);
    // The sound file is a setting of the creature, read on each entry.
    playSound(creature->getAudioFile_bad2());
}
