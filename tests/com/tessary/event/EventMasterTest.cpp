/*
 * Checks the queue that sorts incoming events into one list per kind, kept in eventTable under the
 * keys 1 to 4. The add methods append to their kind's list, and clear empties the lists for the
 * next round.
 */
#include "com/tessary/event/EventMaster.h"
#include "com/tessary/event/TessaryEvent.h"
#include "runtime/Array.h"
#include "runtime/Map.h"

#include <gtest/gtest.h>

namespace event_master_test {

using com::tessary::event::EventMaster;
using com::tessary::event::TessaryEvent;
using rt::Dynamic;

namespace {
rt::ArrayPtr list(EventMaster& q, int kind) { return q.eventTable->get(kind).asArray(); }
}  // namespace

TEST(EventMaster, KeepsOneListPerKindInArrivalOrder) {
    auto q = std::make_shared<EventMaster>();
    EXPECT_EQ(q->eventTable->keys(), (std::vector<Dynamic>{1, 2, 3, 4}));
    for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(list(*q, kind)->length(), 0);

    auto k1 = std::make_shared<TessaryEvent>(400, "a");
    auto k2 = std::make_shared<TessaryEvent>(401, "b");
    q->addKeyboardEvent(k1);
    q->addKeyboardEvent(k2);
    q->addAdEvent(std::make_shared<TessaryEvent>(100, ""));
    // A value that is not an event still takes a place in the list, but as null, so readers must
    // expect null entries.
    q->addPurchaseEvent(Dynamic("not an event"));
    EXPECT_EQ(list(*q, EventMaster::TYPE_KEYBOARD)->items(), (std::vector<Dynamic>{k1, k2}));
    EXPECT_EQ(list(*q, EventMaster::TYPE_ADS)->length(), 1);
    EXPECT_EQ(list(*q, EventMaster::TYPE_GAMECENTER)->length(), 0);
    ASSERT_EQ(list(*q, EventMaster::TYPE_PURCHASES)->length(), 1);
    EXPECT_TRUE(list(*q, EventMaster::TYPE_PURCHASES)->get(0).isNull());

    // Held across clear to show that the list is emptied in place and not replaced.
    rt::ArrayPtr held = list(*q, EventMaster::TYPE_KEYBOARD);
    q->clear();
    EXPECT_EQ(held->length(), 0);
    EXPECT_EQ(list(*q, EventMaster::TYPE_KEYBOARD), held);
}

}  // namespace event_master_test
