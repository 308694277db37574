/*
 * Plays the sniff animation once along with a sound file named by the creature, and moves on to
 * ConiglioIdleState when the animation's end comes back as InputDone.
 */
#include "game/puzzle/creature/ConiglioSniffingState.h"

#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioSniffingState* ConiglioSniffingState::create() {
    return static_cast<ConiglioSniffingState*>((new ConiglioSniffingState())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioSniffingState::handleInput(ConiglioObject*, int input) {
    if (input == ConiglioObject::InputDone) return ConiglioIdleState::create();
    return nullptr;
}

void ConiglioSniffingState::enter(ConiglioObject* creature) {
    playOnce(creature, ANIMATION, ConiglioObject::InputDone);
    playSound(creature->getAudioFile_breath2());
}
