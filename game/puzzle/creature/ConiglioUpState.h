/*
 * Declares a state that adds no data of its own to ConiglioState: its constructor is protected, so
 * callers go through create(), and its end input is kept by the base class.
 */
#pragma once
// ConiglioUpState: the creature stretches up once.
#include "game/puzzle/creature/ConiglioState.h"

class ConiglioUpState : public ConiglioState {
public:
    static constexpr const char* ANIMATION = "up";

    static ConiglioUpState* create();

    engine::RefPtr<ConiglioState> handleInput(ConiglioObject* creature, int input) override;
    void enter(ConiglioObject* creature) override;
    std::string getKeyword() const override { return ANIMATION; }
    std::string getDescription() const override { return "ConiglioUpState"; }

protected:
    ConiglioUpState() = default;
};
