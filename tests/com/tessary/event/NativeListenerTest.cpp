// A native listener's delivery from the service queue, and the event codes
// by name.

#include "com/tessary/event/EventMaster.h"
#include "com/tessary/event/NativeListener.h"
#include "com/tessary/event/TessaryEvent.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace native_listener_test {

using com::tessary::event::EventMaster;
using com::tessary::event::NativeListener;
using com::tessary::event::TessaryEvent;
using rt::Dynamic;

namespace {

std::shared_ptr<TessaryEvent> event(int code, const std::string& text) { return std::make_shared<TessaryEvent>(code, text); }

// Records each call's arguments, one text per call.
struct Calls {
    // A call without arguments is written as "()", which keeps it apart from a call with an empty
    // text.
    std::vector<std::string> seen;
    // The closure keeps a pointer to this object, so a Calls must stay where it is for as long as
    // a listener may call fn.
    rt::FunctionPtr fn = rt::makeClosure("handler", 0, [this](std::vector<Dynamic>& args) {
        seen.push_back(args.empty() ? "()" : args[0].toString());
        return Dynamic();
    });
};

TEST(NativeListener, DeliversItsKindAndCodeInQueueOrderAndLeavesTheQueue) {
    auto q = std::make_shared<EventMaster>();
    q->addKeyboardEvent(event(TessaryEvent::KEYBOARD_DONE, "first"));
    q->addKeyboardEvent(event(TessaryEvent::KEYBOARD_SHOW, "other code"));
    // This entry carries no event and so no code to match. The listener has to step over it and
    // still reach "second" behind it.
    q->addKeyboardEvent(Dynamic("not an event"));
    q->addKeyboardEvent(event(TessaryEvent::KEYBOARD_DONE, "second"));
    // The same code under another kind does not reach a keyboard listener.
    q->addGameCenterEvent(event(TessaryEvent::KEYBOARD_DONE, "game centre"));

    Calls calls;
    NativeListener keyboard(EventMaster::TYPE_KEYBOARD, TessaryEvent::KEYBOARD_DONE, calls.fn);
    keyboard.checkEvents(q);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"first", "second"}));
    // Delivery removes nothing: the two matches, the other code and the non-event all stay.
    // Emptying the lists is the job of EventMaster::clear.
    EXPECT_EQ(q->eventTable->get(EventMaster::TYPE_KEYBOARD).asArray()->length(), 4);

    // Advertising handlers are called without the text.
    q->addAdEvent(event(TessaryEvent::AD_LOADED, "ignored"));
    Calls ads;
    // The kind decides how the handler is called, so the text "ignored" never reaches it.
    NativeListener(EventMaster::TYPE_ADS, TessaryEvent::AD_LOADED, ads.fn).checkEvents(q);
    EXPECT_EQ(ads.seen, (std::vector<std::string>{"()"}));

    // No queue, an unknown kind or no function: nothing.
    Calls none;
    // The queue has lists for kinds 1 to 4, so 99 finds none.
    NativeListener(99, TessaryEvent::KEYBOARD_DONE, none.fn).checkEvents(q);
    NativeListener(EventMaster::TYPE_KEYBOARD, TessaryEvent::KEYBOARD_DONE, none.fn).checkEvents(nullptr);
    // The queue still holds two matching keyboard events here, so the missing function is really
    // met and must be passed over without a crash.
    NativeListener(EventMaster::TYPE_KEYBOARD, TessaryEvent::KEYBOARD_DONE, Dynamic()).checkEvents(q);
    EXPECT_TRUE(none.seen.empty());
}

TEST(NativeListener, CodesAndDeliveryByName) {
    const rt::ClassInfo* events = rt::ClassRegistry::instance().resolveClass("com.tessary.event.TessaryEvent");
    ASSERT_TRUE(events);
    const std::vector<std::pair<const char*, int>> codes = {
        {"AD_USER_OPEN", 100},           {"FULL_AD_CLICKED", 109},   {"GAME_CENTER_READY", 300},
        {"GAME_CENTER_ACHIEVEMENT_RESET_FAIL", 307}, {"KEYBOARD_EVENT", 400}, {"KEYBOARD_HIDE", 403}};
    for (const auto& [name, code] : codes) EXPECT_EQ(events->getStatic(name).value, Dynamic(code)) << name;
    // The codes can be read by name but not written, and a refused write reports false.
    EXPECT_FALSE(events->setStatic("KEYBOARD_HIDE", 1));

    auto q = std::make_shared<EventMaster>();
    q->addGameCenterEvent(event(TessaryEvent::GAME_CENTER_SCORE, "42"));
    Calls calls;
    auto& registry = rt::ClassRegistry::instance();
    // Same order as the constructor: kind, code, handler.
    std::vector<Dynamic> args = {EventMaster::TYPE_GAMECENTER, TessaryEvent::GAME_CENTER_SCORE, calls.fn};
    rt::ObjectPtr listener = registry.createInstance("com.tessary.event.NativeListener", args);
    ASSERT_TRUE(listener);
    // The kind is readable by name as metaType, and TYPE_GAMECENTER is 3.
    EXPECT_EQ(listener->getFieldByName("metaType"), Dynamic(3));
    // Reading a method as a field gives a function already bound to the listener, so the call
    // passes just the queue.
    rt::FunctionPtr check = listener->getFieldByName("checkEvents").asFunction();
    ASSERT_TRUE(check);
    check->call({Dynamic(q)});
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"42"}));
}

}  // namespace

}  // namespace native_listener_test
