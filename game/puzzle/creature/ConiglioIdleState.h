#pragma once
// ConiglioIdleState: the creature breathes at rest; after its rest, or at a tap, it does one of its idle actions.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioIdleState : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "breath1";

    static ConiglioIdleState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    // Frames of rest left before the next idle action.
    float getRestCounter() const { return restCounter; }
    void updateState(float dt, ConiglioObject* creature) override;
    void enter(ConiglioObject* creature) override;
    void exit(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioIdleState"; }

protected:
    ConiglioIdleState() = default;

private:
    // Drawn once per visit: 200 to 300 frames.
    float restCounter = 0.f;
};
