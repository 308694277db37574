/*
 * Declares the chewing step between the open mouth and the two good reactions.
 */
#pragma once
// ConiglioChewOkState: the creature chews a good food.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioChewOkState : public ConiglioState {
public:
    // Shared with ConiglioChewKoState; what differs is the input passed on by enter and the
    // reactions that follow.
    static constexpr const char* ANIMATION = "eat_masticazione";

    static ConiglioChewOkState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioChewOkState"; }

protected:
    ConiglioChewOkState() = default;
};
