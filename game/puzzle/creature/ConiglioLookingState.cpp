/*
 * Plays the look around that Idle starts on InputLook, or by chance on InputSniffOrLook, and
 * returns to Idle on InputDone.
 */
#include "game/puzzle/creature/ConiglioLookingState.h"

#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioLookingState* ConiglioLookingState::create() {
    return static_cast<ConiglioLookingState*>((new ConiglioLookingState())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioLookingState::handleInput(ConiglioObject*, int input) {
    if (input == ConiglioObject::InputDone) return ConiglioIdleState::create();
    return nullptr;
}

void ConiglioLookingState::enter(ConiglioObject* creature) {
    playOnce(creature, ANIMATION, ConiglioObject::InputDone);
    // Uses the breath3 sound, the partner of the animation of that name.
    playSound(creature->getAudioFile_breath3());
}
