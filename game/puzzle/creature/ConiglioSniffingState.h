/*
 * Declares a one-visit state whose ANIMATION constant is both the animation played on track 0 and
 * the keyword reported to readers, so the two stay the same when it is edited.
 */
#pragma once
// ConiglioSniffingState: the creature sniffs once, with its sniff sound, then rests.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioSniffingState : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "breath2";

    static ConiglioSniffingState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioSniffingState"; }

protected:
    ConiglioSniffingState() = default;
};
