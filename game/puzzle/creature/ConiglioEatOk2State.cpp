/*
 * Plays the second happy reaction with its sound, then returns to Idle on InputDone.
 */
#include "game/puzzle/creature/ConiglioEatOk2State.h"

#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioEatOk2State* ConiglioEatOk2State::create() {
    return static_cast<ConiglioEatOk2State*>((new ConiglioEatOk2State())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioEatOk2State::handleInput(ConiglioObject*, int input) {
    if (input == ConiglioObject::InputDone) return ConiglioIdleState::create();
    // Null leaves the reaction running whatever else comes in.
    return nullptr;
}

void ConiglioEatOk2State::enter(ConiglioObject* creature) {
    playOnce(creature, ANIMATION, ConiglioObject::InputDone);
    // The sound file is a setting of the creature, read on each entry.
    playSound(creature->getAudioFile_good2());
}
