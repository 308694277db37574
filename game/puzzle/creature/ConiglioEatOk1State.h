/*
 * Declares a happy reaction reached both from ConiglioChewOkState and from Idle, where it serves
 * as an idle action.
 */
#pragma once
// ConiglioEatOk1State: the first way of liking the food, with its sound.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioEatOk1State : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "eat_good1";

    // The state comes autoreleased; whoever keeps it must hold a reference.
    static ConiglioEatOk1State* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioEatOk1State"; }

protected:
    ConiglioEatOk1State() = default;
};
