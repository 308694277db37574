#pragma once
// ConiglioOpenMouthState: the creature opens its mouth for a food; it stays open while the food is held.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioOpenMouthState : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "eat_apertura";

    static ConiglioOpenMouthState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioOpenMouthState"; }

protected:
    ConiglioOpenMouthState() = default;
};
