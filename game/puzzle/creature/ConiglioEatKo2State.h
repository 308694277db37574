/*
 * Declares the other ending that ConiglioChewKoState picks from, the one for a draw of 0.5 or
 * less.
 */
#pragma once
// ConiglioEatKo2State: the second way of disliking the food, with its sound.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioEatKo2State : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "eat_bad2";

    // The state comes autoreleased; whoever keeps it must hold a reference.
    static ConiglioEatKo2State* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioEatKo2State"; }

protected:
    ConiglioEatKo2State() = default;
};
