#pragma once
// ActionEase: runs an interval action along an easing curve (see Easing.h): the inner action gets
// update(curve(t)) for the ease's own progress t. Same duration as the inner action; the ends are
// exact, since every curve maps 0 to 0 and 1 to 1. The concrete eases are in EaseRate.h,
// EaseExponential.h, EaseSine.h, EaseElastic.h, EaseBounce.h and EaseBack.h; each family has In,
// Out and InOut forms, and the reverse of an ease is the mirrored form over the reversed action.
//
// create() returns nullptr (with a log line) for a null action or a parameter (rate, period) that
// is not above zero.
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    // The eased progress for a progress t.
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    ActionEase() = default;
    bool init(ActionInterval* action);
    // The reversed inner action, or nullptr with a log line.
    ActionInterval* reverseInner() const;

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
