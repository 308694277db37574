/*
 * Loops the open-mouthed breathing until an input decides how it ends: closing the mouth, or
 * chewing a good or a bad food. The loop has no end of its own that sends an input, so one has to
 * come from outside.
 */
#include "game/puzzle/creature/ConiglioMouthBreathState.h"

#include "game/puzzle/creature/ConiglioChewKoState.h"
#include "game/puzzle/creature/ConiglioChewOkState.h"
#include "game/puzzle/creature/ConiglioCloseMouthState.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioMouthBreathState* ConiglioMouthBreathState::create() {
    return static_cast<ConiglioMouthBreathState*>((new ConiglioMouthBreathState())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioMouthBreathState::handleInput(ConiglioObject*, int input) {
    switch (input) {
        case ConiglioObject::InputCloseMouth:
            return ConiglioCloseMouthState::create();
        case ConiglioObject::InputGoodFood:
            return ConiglioChewOkState::create();
        case ConiglioObject::InputBadFood:
            return ConiglioChewKoState::create();
        default:
            // InputKeepOpen ends up here, so the mouth stays open and the loop carries on.
            return nullptr;
    }
}

void ConiglioMouthBreathState::enter(ConiglioObject* creature) {
    playLooping(creature, ANIMATION);
}

void ConiglioMouthBreathState::exit(ConiglioObject* creature) {
    // Undoes the playLooping of enter before the base class finishes the exit.
    stopLooping(creature);
    ConiglioState::exit(creature);
}
