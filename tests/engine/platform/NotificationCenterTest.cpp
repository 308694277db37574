/*
 * Checks who hears a posted notification, in what order, and what happens when the list of
 * observers changes while a post is running. Listeners write their name into a shared log, so one
 * comparison shows both the calls and their order. The center is a singleton that outlives each
 * test, so listeners unsubscribe when they are destroyed.
 */
#include "engine/platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Trace.h"

namespace engine {
namespace {

// An observer target that logs what it hears.
class Listener : public Ref {
public:
    explicit Listener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    // Without this the center would keep a pointer to a dead listener and call it in a later test.
    ~Listener() override { NotificationCenter::getInstance()->removeAllObservers(this); }

    void onNotice(Ref* object) {
        // The suffix tells what was posted: none for no object, ":self" for this listener,
        // ":other" for anything else.
        log_.push_back(name_ + (object == nullptr ? "" : object == this ? ":self" : ":other"));
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter* center = NotificationCenter::getInstance();
    // Declared before the listeners, which hold a reference to it. Members are destroyed in
    // reverse, so the listeners go first.
    std::vector<std::string> log;
    Listener a{log, "a"}, b{log, "b"}, c{log, "c"};
};

TEST_F(NotificationCenterTest, ObserversHearTheirNameInSubscriptionOrder) {
    // b subscribes before a, so that an order by name or by address would be noticed.
    center->addObserver(&b, &Listener::onNotice, "NOTIFY_X");
    center->addObserver(&a, &Listener::onNotice, "NOTIFY_X");
    center->addObserver(&c, &Listener::onNotice, "NOTIFY_Y");
    center->postNotification("NOTIFY_X");
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(NotificationCenterTest, TheSameSubscriptionTwiceIsOneObserver) {
    // A touch object subscribes each time it enters the scene.
    center->addObserver(&a, &Listener::onNotice, "NOTIFY_X");
    center->addObserver(&a, &Listener::onNotice, "NOTIFY_X");
    center->postNotification("NOTIFY_X");
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(NotificationCenterTest, ObjectFilterAndPostedObject) {
    // The post about c skips a, the post about a reaches both, and the one without an object
    // passes the filter too. That gives one, two and two entries.
    center->addObserver(&a, &Listener::onNotice, "NOTIFY_X", &a);  // only posts about a (or none)
    center->addObserver(&b, &Listener::onNotice, "NOTIFY_X");
    center->postNotification("NOTIFY_X", &c);
    center->postNotification("NOTIFY_X", &a);
    center->postNotification("NOTIFY_X");
    EXPECT_EQ(log, (std::vector<std::string>{"b:other", "a:self", "b:other", "a", "b"}));
}

TEST_F(NotificationCenterTest, FunctionObserverIsRemovedByItsTarget) {
    int calls = 0;
    // The function itself cannot be compared later, so the target given with it is the handle for
    // removing it.
    center->addObserver(
        &a, [&calls](Ref*) { ++calls; }, "NOTIFY_X");
    center->postNotification("NOTIFY_X");
    center->removeObserver(&a, "NOTIFY_X");
    center->postNotification("NOTIFY_X");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(center->hasObserver(&a, "NOTIFY_X"));
}

TEST_F(NotificationCenterTest, RemovingObserversInsideAPostIsSafe) {
    // a removes itself and c (after it in the list); b (before it) was called already.
    center->addObserver(&b, &Listener::onNotice, "NOTIFY_X");
    center->addObserver(
        &a,
        [this](Ref*) {
            log.push_back("a");
            center->removeObserver(&a, "NOTIFY_X");
            center->removeAllObservers(&c);
        },
        "NOTIFY_X");
    center->addObserver(&c, &Listener::onNotice, "NOTIFY_X");
    // The first post calls b and a, then must skip c although c was still ahead when the post
    // began. The second finds only b.
    center->postNotification("NOTIFY_X");
    center->postNotification("NOTIFY_X");
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b"}));
}

TEST_F(NotificationCenterTest, ObserverAddedInsideAPostHearsTheNextOne) {
    center->addObserver(
        &a,
        [this](Ref*) {
            log.push_back("a");
            center->addObserver(&b, &Listener::onNotice, "NOTIFY_X");
        },
        "NOTIFY_X");
    center->postNotification("NOTIFY_X");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // In this second post a subscribes b again; the repeat is ignored, so b is called once.
    center->postNotification("NOTIFY_X");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(NotificationCenterTest, ObserverDestroyedInsideAPostIsNotCalled) {
    auto* doomed = new Listener(log, "doomed");
    // The new object starts with one reference, and this release drops it. The destructor
    // unsubscribes in the middle of the post, before its turn comes. The function writes no log
    // entry, so an empty log means that the dead listener was not called.
    center->addObserver(
        &a, [doomed](Ref*) { doomed->release(); }, "NOTIFY_X");
    center->addObserver(doomed, &Listener::onNotice, "NOTIFY_X");
    center->postNotification("NOTIFY_X");
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationCenterTest, RemoveAllObserversCountsAndLeavesOthers) {
    center->addObserver(&a, &Listener::onNotice, "NOTIFY_X");
    center->addObserver(&a, &Listener::onNotice, "NOTIFY_Y");
    center->addObserver(&b, &Listener::onNotice, "NOTIFY_Y");
    // The result counts subscriptions, not names or targets: two for a, then zero once they are
    // gone.
    EXPECT_EQ(center->removeAllObservers(&a), 2);
    EXPECT_EQ(center->removeAllObservers(&a), 0);
    center->postNotification("NOTIFY_Y");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST_F(NotificationCenterTest, EveryPostIsTraced) {
    Trace trace;
    Trace::setCurrent(&trace);
    center->addObserver(&a, &Listener::onNotice, "NOTIFY_EnterForeground");
    center->postNotification("NOTIFY_EnterForeground");
    // Nobody listens to this name, and the post is still recorded.
    center->postNotification("NOTIFY_Nobody");
    // The trace is a local variable, so the global pointer must be cleared before it goes out of
    // scope.
    Trace::setCurrent(nullptr);
    auto events = trace.events("notification");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "NOTIFY_EnterForeground");
    EXPECT_EQ(events[1]["name"], "NOTIFY_Nobody");
}

}  // namespace
}  // namespace engine
