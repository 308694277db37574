/*
 * Declares one of the short actions that Idle can start, on InputDown, and that lead back to it.
 */
#pragma once
// ConiglioDownState: the creature crouches down once.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioDownState : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "down";

    // The state comes autoreleased; whoever keeps it must hold a reference.
    static ConiglioDownState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioDownState"; }

protected:
    ConiglioDownState() = default;
};
