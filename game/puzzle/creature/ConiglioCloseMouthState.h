#pragma once
// ConiglioCloseMouthState: the creature closes its empty mouth; a food lifted meanwhile opens it again.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioCloseMouthState : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "eat_chiusura";

    static ConiglioCloseMouthState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioCloseMouthState"; }

protected:
    ConiglioCloseMouthState() = default;
};
