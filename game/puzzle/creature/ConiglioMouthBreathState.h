/*
 * Declares the waiting state from which the two chewing states and the closing of the mouth are
 * reached.
 */
#pragma once
// ConiglioMouthBreathState: the creature breathes with its mouth open, waiting for the food.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioMouthBreathState : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "eat_apertura_breath";

    static ConiglioMouthBreathState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    // Overridden, unlike in the states that play once, because the looping animation has to be
    // stopped on leaving.
    void exit(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioMouthBreathState"; }

protected:
    ConiglioMouthBreathState() = default;
};
