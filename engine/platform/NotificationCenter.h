#pragma once
// NotificationCenter: named broadcasts inside the game ("NOTIFY_EnterBackground", ...). Observers
// subscribe a target with a selector or a function under a name; postNotification() calls every
// observer of that name in subscription order, passing the posted object.
//
// Filter: an observer added with an object only hears posts of that object, or posts without
// one; an observer added without an object hears every post of its name.
//
// Ownership: targets and objects are not retained. A target removes its observers before it goes
// away (typically in its destructor). The same target, name and object subscribed twice is one
// observer (a node that enters the scene again subscribes again).
//
// Re-entrancy: observers may add and remove observers during a post; a removed observer is not
// called again, not even later in the same post, and an added one hears the next post.
//
// Every post is recorded in the trace ("notification" with its name). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Selector.h"

namespace engine {

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    void addObserver(Ref* target, const Selector& selector, const std::string& name, Ref* object = nullptr);
    template <class T>
    void addObserver(T* target, void (T::*method)(Ref*), const std::string& name, Ref* object = nullptr) {
        addObserver(target, Selector(target, method), name, object);
    }
    void addObserver(Ref* target, Callback callback, const std::string& name, Ref* object = nullptr);

    // Every observer of `target` under `name`, whatever its object.
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(Ref* target);

    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(Ref* target, const std::string& name) const;
    size_t getObserverCount() const { return observers_.size(); }

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    struct Observer {
        Ref* target;
        std::string name;
        Ref* object;
        Callback callback;
        bool removed = false;
    };

    void add(Ref* target, Callback callback, const std::string& name, Ref* object);
    template <class Predicate>
    int removeIf(Predicate predicate);

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
