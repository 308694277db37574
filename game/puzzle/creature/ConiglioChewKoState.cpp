/*
 * Plays the chewing of a bad food and then moves to one of the two reactions of dislike, picked by
 * chance.
 */
#include "game/puzzle/creature/ConiglioChewKoState.h"

#include "game/puzzle/creature/ConiglioEatKo1State.h"
#include "game/puzzle/creature/ConiglioEatKo2State.h"
#include "game/puzzle/creature/ConiglioObject.h"

ConiglioChewKoState* ConiglioChewKoState::create() {
    return static_cast<ConiglioChewKoState*>((new ConiglioChewKoState())->autorelease());
}

engine::RefPtr<ConiglioState> ConiglioChewKoState::handleInput(ConiglioObject*, int input) {
    // Null keeps the current state, so chewing goes on through other inputs.
    if (input != ConiglioObject::InputChewedBad) return nullptr;
    if (chance() > 0.5f) return ConiglioEatKo1State::create();
    return ConiglioEatKo2State::create();
}

void ConiglioChewKoState::enter(ConiglioObject* creature) {
    // Must name the same input that handleInput waits for.
    playOnce(creature, ANIMATION, ConiglioObject::InputChewedBad, Chewing::Yes);
}
