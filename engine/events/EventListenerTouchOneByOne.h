#pragma once
// EventListenerTouchOneByOne: touches one at a time. onTouchBegan decides whether the listener
// claims the touch; only a claimed touch's moves, end and cancellation come back to it. A listener
// that swallows touches keeps the touches it claims from every listener after it (and from every
// all-at-once listener).
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static constexpr const char* LISTENER_ID = "touch.oneByOne";
    static EventListenerTouchOneByOne* create();
    // One that hands every phase to `target`'s onTouchBegan, onTouchMoved, onTouchEnded and
    // onTouchCancelled, as virtual calls where they are virtual, so a subclass's override answers.
    template <class Target>
    static EventListenerTouchOneByOne* createFor(Target* target) {
        EventListenerTouchOneByOne* listener = create();
        listener->onTouchBegan = [target](Touch* touch, Event* event) { return target->onTouchBegan(touch, event); };
        listener->onTouchMoved = [target](Touch* touch, Event* event) { target->onTouchMoved(touch, event); };
        listener->onTouchEnded = [target](Touch* touch, Event* event) { target->onTouchEnded(touch, event); };
        listener->onTouchCancelled = [target](Touch* touch, Event* event) { target->onTouchCancelled(touch, event); };
        return listener;
    }

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    // Whether this listener holds `touch` (its onTouchBegan returned true and it has not ended).
    bool hasClaimed(const Touch* touch) const {
        return std::any_of(claimed_.begin(), claimed_.end(),
                           [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
    }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    // Required: returns true to claim the touch.
    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    EventListenerTouchOneByOne();

protected:
    void onEvent(Event*) override {}

private:
    friend class EventDispatcher;
    bool swallowTouches_ = false;
    std::vector<RefPtr<Touch>> claimed_;
};

}  // namespace engine
