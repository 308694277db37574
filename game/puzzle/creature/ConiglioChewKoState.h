/*
 * Declares the chewing step between the open mouth and the two bad reactions.
 */
#pragma once
// ConiglioChewKoState: the creature chews a bad food.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioChewKoState : public ConiglioState {
public:
    // The same animation as in ConiglioChewOkState, so the keyword doesn't tell the two states
    // apart; the description does.
    static constexpr const char* ANIMATION = "eat_masticazione";

    static ConiglioChewKoState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioChewKoState"; }

protected:
    ConiglioChewKoState() = default;
};
