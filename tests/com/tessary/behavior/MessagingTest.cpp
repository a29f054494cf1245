// Say and shout between behaviours by method name, and the property-change
// walk of a script.

#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/SceneScript.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

#include <gtest/gtest.h>

namespace messaging_test {

namespace {

using namespace com::tessary::behavior;
using rt::Dynamic;

// Answers "_customBlock_Ask" with its _Answer, or fails with a text.
class Answerer : public SceneScript {
public:
    // The count goes up before the throw, so asked includes failed calls as well as answered ones.
    // onAsk runs after the throw check and before the answer is built. A null extra returns
    // _Answer as it is, null included; otherwise both are joined as text, so "alpha" with "!"
    // gives "alpha!".
    Dynamic _customBlock_Ask(const Dynamic& extra) {
        ++asked;
        if (_Throw) throw rt::ScriptError("cannot answer");
        if (onAsk) onAsk();
        return extra.isNull() ? _Answer : Dynamic(_Answer.toString() + extra.toString());
    }
    // Recording the name instead of acting on it lets a test see which messages fell through to
    // forwardMessage, and in what order.
    void forwardMessage(const std::string& msg) override { forwarded.push_back(msg); }
    Dynamic _Answer;
    bool _Throw = false;
    int asked = 0;
    std::vector<std::string> forwarded;
    // Lets a test change the manager from inside a running handler; left empty, it is skipped.
    std::function<void()> onAsk;
};

// Has no handler; its member of the message's name is a plain value.
class PlainMember : public SceneScript {
public:
    void forwardMessage(const std::string& msg) override { forwarded.push_back(msg); }
    // Registered below as a field, not a method, so a lookup of the message's name finds the
    // number 5, which can't be called.
    Dynamic _customBlock_Ask = 5;
    std::vector<std::string> forwarded;
};

// Initialising this constant registers both classes before any test body runs, so that messages
// can find members by name. The && also orders the two: PlainMember is registered only if the
// first done() gives true.
const bool registered = rt::ClassBuilder<Answerer>("test.messaging.Answerer", "com.tessary.behavior.SceneScript")
                            .field<&Answerer::_Answer>("_Answer")
                            .field<&Answerer::_Throw>("_Throw")
                            .method<&Answerer::_customBlock_Ask>("_customBlock_Ask")
                            .done() &&
                        rt::ClassBuilder<PlainMember>("test.messaging.PlainMember", "com.tessary.behavior.SceneScript")
                            .field<&PlainMember::_customBlock_Ask>("_customBlock_Ask")
                            .done();

// Behaviours with scripts set directly, as initScript leaves them.
class Messaging : public ::testing::Test {
public:
    // Links script and behaviour in both directions before the manager sees them, then adds the
    // behaviour. The typed script is returned so that a test can read its counters after a call
    // made through the manager.
    template <class S>
    std::shared_ptr<S> attach(const std::string& name, bool enabled = true) {
        auto b = std::make_shared<Behavior>(nullptr, nullptr, 1, name, "", enabled, false, nullptr, "scene", false);
        auto s = std::make_shared<S>();
        s->wrapper = b;
        b->script = s;
        m->add(b);
        return s;
    }
    // The answer and the failure flag are set after the behaviour is already in the manager, which
    // is fine as the handler reads them only when it is asked.
    std::shared_ptr<Answerer> answerer(const std::string& name, Dynamic answer, bool fails = false) {
        auto s = attach<Answerer>(name);
        s->_Answer = std::move(answer);
        s->_Throw = fails;
        return s;
    }
    // The fixture is built anew for each test, so each starts with an empty manager; ShoutResults
    // also swaps in a new one per case.
    BehaviorManagerPtr m = std::make_shared<BehaviorManager>();
};

// Walks call2 through its outcomes: answered, no such member, plain value, disabled, unknown name
// and throwing handler. All but the first give null, so forwarded and asked are what tell them
// apart.
TEST_F(Messaging, Say) {
    auto a = answerer("A", "alpha");
    auto quiet = attach<PlainMember>("Plain");
    auto off = attach<Answerer>("Off", false);

    // No argument list at all: the handler still runs, with a null extra, and gives the bare
    // answer.
    EXPECT_EQ(m->call2("A", "_customBlock_Ask", nullptr).toString(), "alpha");
    EXPECT_EQ(m->call2("A", "_customBlock_Ask", rt::Array::of({"!"})).toString(), "alpha!");
    // Answerer has no member of this name, so the result is null and the name goes to
    // forwardMessage.
    EXPECT_TRUE(m->call2("A", "_customEvent_Nothing", nullptr).isNull());
    EXPECT_EQ(a->forwarded, std::vector<std::string>{"_customEvent_Nothing"});

    // A plain value gives null and is no miss.
    EXPECT_TRUE(m->call2("Plain", "_customBlock_Ask", nullptr).isNull());
    // An empty list here separates a member that can't be called from a missing one, which would
    // have been forwarded.
    EXPECT_TRUE(quiet->forwarded.empty());

    // Disabled: neither the handler nor forwardMessage.
    EXPECT_TRUE(m->call2("Off", "_customBlock_Ask", nullptr).isNull());
    // The null above would also fit a handler that ran and had no answer, since _Answer is unset
    // here; the zero count rules that out.
    EXPECT_EQ(off->asked, 0);
    EXPECT_TRUE(off->forwarded.empty());

    EXPECT_TRUE(m->call2("Nobody", "_customBlock_Ask", nullptr).isNull());

    // A throwing handler is treated like a miss: the error doesn't reach the caller, the result is
    // null and the message is forwarded. The list holds two names because the earlier miss is
    // still in it.
    a->_Throw = true;
    EXPECT_TRUE(m->call2("A", "_customBlock_Ask", nullptr).isNull());
    EXPECT_EQ(a->forwarded, (std::vector<std::string>{"_customEvent_Nothing", "_customBlock_Ask"}));
}

// The result of a shout is that of the last behaviour whose member was found and did not throw.
// Null counts as such a result, while a disabled behaviour, a missing member or a failure leaves
// the earlier result standing.
TEST_F(Messaging, ShoutResults) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument so that the table can be built before the manager it
        // will fill exists.
        std::function<void(Messaging&)> setUp;
        Dynamic expected;
    };
    for (const Case& c : {
             Case{"the second of three throws",
                  [](Messaging& t) {
                      t.answerer("A", "first");
                      t.answerer("B", "second", true);
                      t.answerer("C", "third");
                  },
                  "third"},
             Case{"only the first answers",
                  [](Messaging& t) {
                      // B is disabled and C's plain SceneScript has no such member, so neither
                      // touches the "first" left by A.
                      t.answerer("A", "first");
                      t.attach<Answerer>("B", false);
                      t.attach<SceneScript>("C");
                  },
                  "first"},
             Case{"a handler that answers null replaces the result",
                  [](Messaging& t) {
                      // B runs and returns null, which overwrites "first"; the walk does not look
                      // for the last non-null answer.
                      t.answerer("A", "first");
                      t.answerer("B", Dynamic());
                  },
                  Dynamic()},
             Case{"a plain value replaces the result with null",
                  [](Messaging& t) {
                      // The number 5 itself is not the result: as with call2, a plain value counts
                      // as null, and that null replaces "first".
                      t.answerer("A", "first");
                      t.attach<PlainMember>("B");
                  },
                  Dynamic()},
         }) {
        SCOPED_TRACE(c.what);
        // setUp attaches to the current manager, so without a new one the behaviours of earlier
        // cases would answer too and spoil both the result and the counts.
        m = std::make_shared<BehaviorManager>();
        c.setUp(*this);
        EXPECT_EQ(m->call("_customBlock_Ask", nullptr), c.expected);
        for (const BehaviorPtr& b : m->behaviors) {
            // Scripts of other classes have no counter and are passed over. An enabled Answerer
            // must have been asked exactly once, even if it threw or its answer was later
            // replaced.
            if (auto s = std::dynamic_pointer_cast<Answerer>(b->script)) {
                EXPECT_EQ(s->asked, b->enabled ? 1 : 0) << b->name;
            }
        }
    }
}

// Looks at the scripts behind the table's first case: a failure in the middle neither ends the
// walk nor sends the message to the forwardMessage of a script that answered.
TEST_F(Messaging, ShoutVisitsAllThreeAndForwardsTheFailure) {
    auto a = answerer("A", "first");
    auto b = answerer("B", "second", true);
    auto c = answerer("C", "third");
    EXPECT_EQ(m->call("_customBlock_Ask", nullptr).toString(), "third");
    // Three calls in all show that C was still asked after B threw.
    EXPECT_EQ(a->asked + b->asked + c->asked, 3);
    EXPECT_TRUE(a->forwarded.empty());
    EXPECT_EQ(b->forwarded, std::vector<std::string>{"_customBlock_Ask"});
}

TEST_F(Messaging, BehaviourAttachedDuringAShoutIsNotReached) {
    auto a = answerer("A", "first");
    std::shared_ptr<Answerer> late;
    // Runs inside A's handler, while the manager is in the middle of its walk, and adds to the
    // very list being walked.
    a->onAsk = [&] { late = answerer("Late", "late"); };
    EXPECT_EQ(m->call("_customBlock_Ask", nullptr).toString(), "first");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->asked, 0);
    // The late behaviour did join the manager, so its zero count means the running shout passed it
    // by, not that attaching failed.
    EXPECT_EQ(m->behaviors.size(), 2u);
}

// A later behaviour takes over the name for call2, but the earlier one stays in the list that a
// shout walks. So the first twin is asked once, by the shout, and the second twice, by both calls.
TEST_F(Messaging, TwoBehavioursOfOneName) {
    auto first = answerer("Twin", "first");
    auto second = answerer("Twin", "second");
    EXPECT_EQ(m->call2("Twin", "_customBlock_Ask", nullptr).toString(), "second");
    EXPECT_EQ(first->asked, 0);
    EXPECT_EQ(m->call("_customBlock_Ask", nullptr).toString(), "second");
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(second->asked, 2);
}

// After destroy() the manager must still take calls: messages and queries answer as if no
// behaviour had ever been added, and enabling by name does nothing. The handler's zero count shows
// that no message reached the old script.
TEST_F(Messaging, DestroyedManagerAnswersAsEmpty) {
    auto a = answerer("A", "first");
    m->destroy();
    EXPECT_TRUE(m->call("_customBlock_Ask", nullptr).isNull());
    EXPECT_TRUE(m->call2("A", "_customBlock_Ask", nullptr).isNull());
    EXPECT_FALSE(m->hasBehavior("A"));
    m->enableBehavior("A");
    EXPECT_FALSE(m->isBehaviorEnabled("A"));
    EXPECT_EQ(a->asked, 0);
}

// ---- property changes ----

struct Recorder {
    std::vector<std::string> calls;
    // The closure takes the new value and the list being walked. To pass itself to then, it
    // reaches its own pointer through a weak reference; a strong one would make the closure own
    // itself and never be freed.
    rt::FunctionPtr make(const std::string& name, std::function<void(const rt::ArrayPtr&, const rt::FunctionPtr&)> then = {}) {
        auto self = std::make_shared<rt::FunctionPtr>();
        *self = rt::makeClosure(name, 2, [this, name, then, weak = std::weak_ptr<rt::FunctionPtr>(self)](std::vector<Dynamic>& a) {
            calls.push_back(name + "=" + a[0].toString());
            // The lock succeeds as long as keep holds the pointer. The call is logged first, so a
            // function that removes itself still leaves its entry.
            if (then) then(a[1].asArray(), *weak.lock());
            return Dynamic();
        });
        // Without this the shared pointer would die when make returns, and the closure's weak
        // reference would be empty by the time it is called.
        keep.push_back(self);
        return *self;
    }
    std::vector<std::shared_ptr<rt::FunctionPtr>> keep;
};

// With no listener set, the call must come back quietly and leave checkProperties off.
TEST(PropertyChanged, NothingRegisteredDoesNothing) {
    SceneScript s;
    s.propertyChanged("_X", 1);
    EXPECT_FALSE(s.checkProperties);
}

// Removing "once" moves "always" from index 1 to index 0 during the walk. A walk that simply
// stepped on to index 1 would miss it, so "always=1" in the log is the point of the test; the
// second change then finds "always" alone.
TEST(PropertyChanged, ASelfRemovingFunctionDoesNotSkipTheNext) {
    SceneScript s;
    Recorder r;
    auto once = r.make("once", [](const rt::ArrayPtr& list, const rt::FunctionPtr& f) { list->remove(Dynamic(f)); });
    auto always = r.make("always");
    auto list = rt::Array::of({Dynamic(once), Dynamic(always)});
    s.propertyChangeListeners->set("_X", list);
    // Switched on by hand, since the listeners are put straight into the map.
    s.checkProperties = true;
    s.propertyChanged("_X", 1);
    s.propertyChanged("_X", 2);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"once=1", "always=1", "always=2"}));
}

// The function removes itself only from the list it is handed, which is _Y's. Its entry in
// equalityPairs, naming both lists, is what lets the walk take it out of _X's list as well.
TEST(PropertyChanged, APairedFunctionLeavesBothLists) {
    SceneScript s;
    Recorder r;
    auto paired = r.make("paired", [](const rt::ArrayPtr& list, const rt::FunctionPtr& f) { list->remove(Dynamic(f)); });
    auto listX = rt::Array::of({Dynamic(paired)});
    auto listY = rt::Array::of({Dynamic(paired)});
    s.propertyChangeListeners->set("_X", listX);
    s.propertyChangeListeners->set("_Y", listY);
    // The key is the function itself and the value holds the same two list objects as the listener
    // map, so a removal through the pair is seen there too.
    s.equalityPairs->set(Dynamic(paired), rt::Array::of({Dynamic(listX), Dynamic(listY)}));
    s.checkProperties = true;
    s.propertyChanged("_Y", 3);
    EXPECT_TRUE(listX->empty());
    EXPECT_TRUE(listY->empty());
    EXPECT_FALSE(s.equalityPairs->exists(Dynamic(paired)));
    // Had the function stayed in _X's list, this would add "paired=4" to the log.
    s.propertyChanged("_X", 4);
    EXPECT_EQ(r.calls, std::vector<std::string>{"paired=3"});
}

TEST(PropertyChanged, AFailingFunctionIsTracedAndTheWalkGoesOn) {
    SceneScript s;
    Recorder r;
    // Built without the Recorder, so a call to it shows up only in the captured traces.
    auto fails = rt::makeClosure("fails", 2, [](std::vector<Dynamic>&) -> Dynamic { throw rt::ScriptError("bad change"); });
    auto after = r.make("after");
    s.propertyChangeListeners->set("_X", rt::Array::of({Dynamic(fails), Dynamic(after)}));
    s.checkProperties = true;
    // Capturing starts before the change, so the texts hold just what this walk traced: the
    // error's message, once.
    rt::TraceCapture traces;
    s.propertyChanged("_X", 1);
    EXPECT_EQ(traces.texts(), std::vector<std::string>{"bad change"});
    EXPECT_EQ(r.calls, std::vector<std::string>{"after=1"});
}

}  // namespace

}  // namespace messaging_test
