/*
 * Checks the broadcast that sends the enter-frame event to the dispatchers listening for it. The
 * list of listening objects is static and so shared by the tests: an object joins it with its
 * first enter-frame listener, and a broadcast drops those that died or went silent. Each test
 * therefore ends by removing its listeners and broadcasting once more, which leaves the list empty
 * for the next.
 */
#include "framework/events/EnterFrameBroadcast.h"
#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"

#include "runtime/Function.h"

#include <gtest/gtest.h>

namespace enter_frame_broadcast_test {

namespace {

// The closure refers to the log but copies the tag, so the log must outlive each dispatcher that
// holds the listener.
rt::FunctionPtr logger(std::vector<std::string>& log, std::string tag) {
    return rt::makeClosure(tag, 1, [&log, tag](std::vector<rt::Dynamic>&) {
        log.push_back(tag);
        return rt::Dynamic();
    });
}

TEST(EnterFrameBroadcastTest, ReachesEveryListeningObjectInFirstListenOrder) {
    std::vector<std::string> log;
    auto a = std::make_shared<fw::EventDispatcher>();
    auto b = std::make_shared<fw::EventDispatcher>();
    auto c = std::make_shared<fw::EventDispatcher>();
    b->addEventListener(fw::Event::ENTER_FRAME, logger(log, "b"));
    a->addEventListener(fw::Event::ENTER_FRAME, logger(log, "a"));
    // Kept in a variable because removal below needs the same callable.
    auto cf = logger(log, "c");
    c->addEventListener(fw::Event::ENTER_FRAME, cf);
    c->addEventListener("other", logger(log, "x"));
    fw::EnterFrameBroadcast::broadcast();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));

    log.clear();
    c->removeEventListener(fw::Event::ENTER_FRAME, cf);
    // Destroys b while it is still listed, so the list must not own its entries.
    b.reset();
    fw::EnterFrameBroadcast::broadcast();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(fw::EnterFrameBroadcast::listeners().size(), 1u) << "dead and silent objects are dropped";
    a->removeAllListeners();
    fw::EnterFrameBroadcast::broadcast();
}

TEST(EnterFrameBroadcastTest, ObjectsJoiningOrDyingDuringABroadcast) {
    std::vector<std::string> log;
    auto first = std::make_shared<fw::EventDispatcher>();
    auto victim = std::make_shared<fw::EventDispatcher>();
    std::shared_ptr<fw::EventDispatcher> late;
    first->addEventListener(fw::Event::ENTER_FRAME, rt::makeClosure("first", 1, [&](std::vector<rt::Dynamic>&) {
                                log.push_back("first");
                                // Destroys the next object in line in the middle of the broadcast;
                                // its listener must then not run.
                                victim.reset();
                                // Created in the first broadcast only. It joins during that walk,
                                // so it is first called in the second one.
                                if (!late) {
                                    late = std::make_shared<fw::EventDispatcher>();
                                    late->addEventListener(fw::Event::ENTER_FRAME, logger(log, "late"));
                                }
                                return rt::Dynamic();
                            }));
    victim->addEventListener(fw::Event::ENTER_FRAME, logger(log, "victim"));
    fw::EnterFrameBroadcast::broadcast();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    fw::EnterFrameBroadcast::broadcast();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    first->removeAllListeners();
    late.reset();
    fw::EnterFrameBroadcast::broadcast();
}

}  // namespace

}  // namespace enter_frame_broadcast_test
