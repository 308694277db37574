/*
 * Declares one of the short actions that Idle can start and that lead back to it.
 */
#pragma once
// ConiglioLookingState: the creature looks around once, with its sound, then rests.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioLookingState : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "breath3";

    // The state comes autoreleased; whoever keeps it must hold a reference.
    static ConiglioLookingState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioLookingState"; }

protected:
    ConiglioLookingState() = default;
};
