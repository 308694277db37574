/*
 * Keeps one list of observers and delivers a post by calling those whose name and object match.
 * Both kinds of subscription end in add(), and both kinds of removal in removeIf(). Posting works
 * on a copied list of shared pointers, so callbacks may change the real list while it runs; a flag
 * on the observer tells a running post that it was removed.
 */
#include "engine/platform/NotificationCenter.h"

#include <cassert>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(Ref* target, const Selector& selector, const std::string& name, Ref* object) {
    // The selector is captured by copy, so the caller's own may be a temporary.
    add(
        target, [selector](Ref* sender) { selector(sender); }, name, object);
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* object) {
    add(target, std::move(callback), name, object);
}

void NotificationCenter::add(Ref* target, Callback callback, const std::string& name, Ref* object) {
    assert(target && "an observer needs a target to be removed by");
    if (!target) {
        Log::error("NotificationCenter: observer of '", name, "' without a target ignored");
        return;
    }
    // A repeated subscription keeps the first callback, even if the new one differs.
    for (const auto& observer : observers_)
        if (observer->target == target && observer->name == name && observer->object == object) return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, object, std::move(callback)}));
}

template <class Predicate>
int NotificationCenter::removeIf(Predicate predicate) {
    int removed = 0;
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
        if (!predicate(*observer)) return false;
        // The flag is set before the list lets go of the pointer, because a running post may still
        // hold this observer.
        observer->removed = true;
        ++removed;
        return true;
    });
    return removed;
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    removeIf([&](const Observer& observer) { return observer.target == target && observer.name == name; });
}

int NotificationCenter::removeAllObservers(Ref* target) {
    return removeIf([&](const Observer& observer) { return observer.target == target; });
}

// The object an observer filters on is not considered here.
bool NotificationCenter::hasObserver(Ref* target, const std::string& name) const {
    for (const auto& observer : observers_)
        if (observer->target == target && observer->name == name) return true;
    return false;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    Trace::recordEvent("notification", {{"name", name}});
    // Shared pointers keep an observer, and the callback being run, alive even if that callback
    // removes itself.
    std::vector<std::shared_ptr<Observer>> listening;
    for (const auto& observer : observers_)
        if (observer->name == name && (!observer->object || !object || observer->object == object))
            listening.push_back(observer);
    for (const auto& observer : listening)
        if (!observer->removed && observer->callback) observer->callback(object);
}

}  // namespace engine
