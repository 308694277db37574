#pragma once
// Sequence: runs finite actions one after another; its duration is the sum of theirs. Each child
// starts when the one before it ends (so a "to" action reads the target as the previous one left it)
// and is brought exactly to its end before the next starts, however large the frame step: one step
// may cross several children, and every instant child in between acts exactly once. An ease over a
// sequence may overshoot; the last child receives the overshoot, earlier ones are finished early.
//
// create() retains the children; it returns nullptr (with a log line) when the list is empty or a
// child is null, so a failed create() of a child fails the whole sequence.
#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    template <class... Actions>
    static Sequence* create(Actions*... actions) {
        return createWithActions(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The children reversed, in reverse order; nullptr when one of them has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    size_t getActionCount() const { return actions_.size(); }

protected:
    Sequence() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;  // start of each child, seconds from the start of the sequence
    double total_ = 0.0;
    size_t current_ = 0;  // the first child not yet finished
    bool currentStarted_ = false;
};

}  // namespace engine
