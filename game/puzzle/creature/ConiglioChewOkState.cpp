/*
 * Plays the chewing of a good food and then moves to one of the two reactions of pleasure, picked
 * by chance.
 */
#include "game/puzzle/creature/ConiglioChewOkState.h"

#include "game/puzzle/creature/ConiglioEatOk1State.h"
#include "game/puzzle/creature/ConiglioEatOk2State.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioChewOkState* ConiglioChewOkState::create() {
    return static_cast<ConiglioChewOkState*>((new ConiglioChewOkState())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioChewOkState::handleInput(ConiglioObject*, int input) {
    // Null keeps the current state, so InputChewedBad, for one, changes nothing here.
    if (input != ConiglioObject::InputChewedGood) return nullptr;
    if (chance() > 0.5f) return ConiglioEatOk1State::create();
    return ConiglioEatOk2State::create();
}

void ConiglioChewOkState::enter(ConiglioObject* creature) {
    // Must name the same input that handleInput waits for.
    playOnce(creature, ANIMATION, ConiglioObject::InputChewedGood, Chewing::Yes);
}
