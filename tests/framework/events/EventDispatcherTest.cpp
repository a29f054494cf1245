/*
 * Covers the listener list of an event dispatcher: calling order, what counts as the same
 * listener, changes made during a dispatch, cancelling, and use through names alone. Listeners are
 * callables that take a vector of dynamic values whose first entry is the event. Most tests let
 * them append a tag to a local log and compare the whole log, which checks both who ran and in
 * what order.
 */
#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"
#include "runtime/BoundMethod.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace event_dispatcher_test {

using fw::Event;
using fw::EventDispatcher;

namespace {

// The log is held by reference and must outlive the dispatcher's use of the listener; the tag is
// copied, since the parameter is gone once this returns.
rt::FunctionPtr recorder(std::vector<std::string>& log, std::string tag) {
    return rt::makeClosure(tag, 1, [&log, tag](std::vector<rt::Dynamic>&) {
        log.push_back(tag);
        return rt::Dynamic();
    });
}

rt::Dynamic countCalls(std::vector<rt::Dynamic>& args);
// A plain function cannot capture a local counter, so the count lives here and the test using it
// sets it to 0 first.
int freeCalls = 0;
rt::Dynamic countCalls(std::vector<rt::Dynamic>&) {
    ++freeCalls;
    return {};
}

}  // namespace

TEST(EventDispatcherTest, PriorityThenRegistrationOrder) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<std::string> log;
    // Without a priority a listener counts as 0. The order is therefore b and d at 2, a and c at
    // 0, then e at -1, with ties in the order of adding.
    d->addEventListener("x", recorder(log, "a"));
    d->addEventListener("x", recorder(log, "b"), false, 2);
    d->addEventListener("x", recorder(log, "c"));
    d->addEventListener("x", recorder(log, "d"), false, 2);
    d->addEventListener("x", recorder(log, "e"), false, -1);
    d->addEventListener("y", recorder(log, "other"));
    EXPECT_TRUE(d->dispatchEvent(std::make_shared<Event>("x")));
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "a", "c", "e"}));
}

TEST(EventDispatcherTest, IdentityIsCallableEquality) {
    auto d = std::make_shared<EventDispatcher>();
    freeCalls = 0;
    // Each makeFunction call builds a new callable object. They are equal through the function
    // they wrap, so the second add changes nothing and one dispatch counts 1.
    d->addEventListener("x", rt::makeFunction("f", 1, &countCalls));
    d->addEventListener("x", rt::makeFunction("f", 1, &countCalls));  // a second callable of the same function
    EXPECT_TRUE(d->hasEventListener("x"));
    d->dispatchEvent(std::make_shared<Event>("x"));
    EXPECT_EQ(freeCalls, 1);
    // The same function in the capture phase is another registration.
    d->addEventListener("x", rt::makeFunction("f", 1, &countCalls), true);
    // Removes only the registration outside the capture phase; the one added with true is still
    // there.
    d->removeEventListener("x", rt::makeFunction("f", 1, &countCalls));
    EXPECT_TRUE(d->hasEventListener("x"));
    d->removeEventListener("x", rt::makeFunction("f", 1, &countCalls), true);
    EXPECT_FALSE(d->hasEventListener("x"));
    d->dispatchEvent(std::make_shared<Event>("x"));
    EXPECT_EQ(freeCalls, 1);
}

TEST(EventDispatcherTest, DispatchWalksSnapshotTakenAtStart) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<std::string> log;
    auto late = recorder(log, "late");
    auto second = recorder(log, "second");
    // The dispatcher is captured by reference. A captured shared pointer would form a cycle, as
    // the dispatcher holds this closure.
    auto first = rt::makeClosure("first", 1, [&](std::vector<rt::Dynamic>&) {
        log.push_back("first");
        d->removeEventListener("x", second);  // still runs in this dispatch
        d->addEventListener("x", late);       // waits for the next one
        return rt::Dynamic();
    });
    d->addEventListener("x", first);
    d->addEventListener("x", second);
    d->dispatchEvent(std::make_shared<Event>("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    d->dispatchEvent(std::make_shared<Event>("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcherTest, TargetAndPreventDefault) {
    auto d = std::make_shared<EventDispatcher>();
    rt::ObjectPtr seenTarget;
    d->addEventListener("close", rt::makeClosure("l", 1, [&](std::vector<rt::Dynamic>& a) {
                            auto e = a[0].as<Event>();
                            seenTarget = e->target;
                            // Has no effect on the first event, which is not cancelable, so
                            // dispatchEvent still returns true there.
                            e->preventDefault();
                            return rt::Dynamic();
                        }));
    EXPECT_TRUE(d->dispatchEvent(std::make_shared<Event>("close")));  // not cancelable
    EXPECT_EQ(seenTarget, d);
    // The third argument makes the event cancelable; dispatchEvent then reports the prevented
    // default as false.
    auto cancelable = std::make_shared<Event>("close", false, true);
    EXPECT_FALSE(d->dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable->isDefaultPrevented());
}

TEST(EventDispatcherTest, ListeningToOwnMethodByNameIsNoCycle) {
    // A dispatcher keeping a strong reference to itself would leak (LSan).
    auto d = std::make_shared<EventDispatcher>();
    rt::Dynamic dispatch = d->getFieldByName("hasEventListener");
    ASSERT_TRUE(dispatch.isFunction());
    d->addEventListener("x", dispatch.asFunction());
    // A second lookup of the same method on the same object equals the first, so this is a
    // duplicate and the single removal below empties the list.
    d->addEventListener("x", d->getFieldByName("hasEventListener").asFunction());
    EXPECT_TRUE(d->hasEventListener("x"));
    std::weak_ptr<EventDispatcher> weak = d;
    // Cleared so that the check at the end depends on the listener list alone and not on this
    // callable.
    dispatch = rt::Dynamic();
    d->dispatchEvent(std::make_shared<Event>("x"));
    d->removeEventListener("x", d->getFieldByName("hasEventListener").asFunction());
    EXPECT_FALSE(d->hasEventListener("x"));
    // Registered again so that the object is listening to itself at the moment its last outside
    // reference goes.
    d->addEventListener("x", d->getFieldByName("hasEventListener").asFunction());
    d.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(EventDispatcherTest, ByNameCalls) {
    std::vector<rt::Dynamic> none, evArgs{"tick"};
    auto d = rt::ClassRegistry::instance().createInstance("openfl.events.EventDispatcher", none);
    ASSERT_TRUE(d);
    int calls = 0;
    auto fn = rt::makeClosure("l", 1, [&](std::vector<rt::Dynamic>&) {
        ++calls;
        return rt::Dynamic();
    });
    // Only the type and the listener are passed, so the remaining parameters must take their
    // defaults in a call by name too.
    d->getFieldByName("addEventListener").asFunction()->call({"tick", fn});
    auto ev = rt::ClassRegistry::instance().createInstance("openfl.events.Event", evArgs);
    EXPECT_TRUE(d->getFieldByName("dispatchEvent").asFunction()->call({ev}).toBool());
    EXPECT_EQ(calls, 1);
}

}  // namespace event_dispatcher_test
