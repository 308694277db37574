/*
 * Declares the happy reaction for a draw of 0.5 or less, in ConiglioChewOkState as well as in
 * Idle.
 */
#pragma once
// ConiglioEatOk2State: the second way of liking the food, with its sound.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioEatOk2State : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "eat_good2";

    // The state comes autoreleased; whoever keeps it must hold a reference.
    static ConiglioEatOk2State* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioEatOk2State"; }

protected:
    ConiglioEatOk2State() = default;
};
