#pragma once
// FiniteTimeAction: an action with a known duration in seconds, the kind that sequences, spawns,
// repeats and eases are made of. Intervals (ActionInterval) take time; instants (ActionInstant)
// take none and act once.
#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    float duration_ = 0.f;
};

}  // namespace engine
