/*
 * Closes the mouth and then either rests or opens it again, depending on whether the creature has
 * a food by then. The function given to playOnce picks the input, and handleInput turns that input
 * into the next state.
 */
#include "game/puzzle/creature/ConiglioCloseMouthState.h"

#include "game/puzzle/creature/ConiglioIdleState.h"
#include "game/puzzle/creature/ConiglioObject.h"
#include "game/puzzle/creature/ConiglioOpenMouthState.h"

ConiglioCloseMouthState* ConiglioCloseMouthState::create() {
    return static_cast<ConiglioCloseMouthState*>((new ConiglioCloseMouthState())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioCloseMouthState::handleInput(ConiglioObject*, int input) {
    switch (input) {
        case ConiglioObject::InputDone:
            return ConiglioIdleState::create();
        case ConiglioObject::InputFood:
            return ConiglioOpenMouthState::create();
        default:
            return nullptr;
    }
}

// A food picked up again while the mouth closes opens it once it has closed.
void ConiglioCloseMouthState::enter(ConiglioObject* creature) {
    // Takes a function instead of a fixed input, because HasFood may change after this state is
    // entered.
    playOnce(creature, ANIMATION, [](const ConiglioObject& c) {
        return c.getHasFood() ? ConiglioObject::InputFood : ConiglioObject::InputDone;
    });
}
