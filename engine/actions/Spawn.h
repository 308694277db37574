#pragma once
// Spawn: runs finite actions at the same time; its duration is the longest of theirs. All children
// start together; a shorter child is brought exactly to its end when its own duration has passed.
//
// create() retains the children; nullptr (with a log line) for an empty list or a null child.
#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    template <class... Actions>
    static Spawn* create(Actions*... actions) {
        return createWithActions(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* createWithActions(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // Every child reversed; nullptr when one of them has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
    double total_ = 0.0;
    bool started_ = false;
};

}  // namespace engine
