#pragma once
// EventListenerCustom: custom events of one name.
#include <functional>
#include <string>

#include "engine/events/EventCustom.h"
#include "engine/events/EventListener.h"

namespace engine {

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    // The id under which listeners of custom events named `eventName` are kept.
    static std::string listenerIdFor(const std::string& eventName) { return "custom:" + eventName; }

    const std::string& getEventName() const { return eventName_; }
    bool checkAvailable() const override { return static_cast<bool>(onCustomEvent); }

    Callback onCustomEvent;

    explicit EventListenerCustom(const std::string& eventName);

protected:
    void onEvent(Event* event) override;

private:
    std::string eventName_;
};

}  // namespace engine
