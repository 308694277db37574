/*
 * Declares one of the two endings that ConiglioChewKoState picks from, the one for a draw above
 * 0.5.
 */
#pragma once
// ConiglioEatKo1State: the first way of disliking the food, with its sound.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioEatKo1State : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "eat_bad1";

    // The state comes autoreleased; whoever keeps it must hold a reference.
    static ConiglioEatKo1State* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioEatKo1State"; }

protected:
    ConiglioEatKo1State() = default;
};
