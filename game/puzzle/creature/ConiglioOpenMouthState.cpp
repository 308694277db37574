/*
 * Plays the mouth-opening animation once and picks the state that follows from the input it
 * receives, either the one chosen when the animation ends or InputGoodFood arriving from
 * elsewhere.
 */
#include "game/puzzle/creature/ConiglioOpenMouthState.h"

#include "game/puzzle/creature/ConiglioChewOkState.h"
#include "game/puzzle/creature/ConiglioCloseMouthState.h"
#include "game/puzzle/creature/ConiglioMouthBreathState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioOpenMouthState* ConiglioOpenMouthState::create() {
    return static_cast<ConiglioOpenMouthState*>((new ConiglioOpenMouthState())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioOpenMouthState::handleInput(ConiglioObject*, int input) {
    switch (input) {
        case ConiglioObject::InputCloseMouth:
            return ConiglioCloseMouthState::create();
        case ConiglioObject::InputKeepOpen:
            return ConiglioMouthBreathState::create();
        // The end of the animation gives only the two inputs above, so this one may come while the
        // mouth is still opening. The opening's late end is then dropped by finishOnce, since this
        // state is no longer current.
        case ConiglioObject::InputGoodFood:
            return ConiglioChewOkState::create();
        default:
            return nullptr;
    }
}

// Whether the mouth stays open is decided when it has opened: the food may be dropped meanwhile.
void ConiglioOpenMouthState::enter(ConiglioObject* creature) {
    playOnce(creature, ANIMATION, [](const ConiglioObject& c) {
        return c.getHasFood() ? ConiglioObject::InputKeepOpen : ConiglioObject::InputCloseMouth;
    });
}
