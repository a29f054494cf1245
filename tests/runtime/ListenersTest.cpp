#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Listeners.h"
#include "runtime/ScriptError.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace listeners_test {

using rt::Dynamic;

namespace {

// A list of named listeners; each one's behaviour is a script of actions
// run on the list when it is called.
struct Walk {
    rt::ArrayPtr list = rt::Array::make();
    std::vector<std::string> calls;
    std::map<std::string, rt::FunctionPtr> fns;
    std::map<std::string, std::function<void()>> actions;

    rt::FunctionPtr make(const std::string& name) {
        auto fn = rt::makeClosure(name, 2, [this, name](std::vector<Dynamic>& args) {
            calls.push_back(name);
            EXPECT_EQ(args.back(), Dynamic(list)) << "the list comes last";
            if (auto it = actions.find(name); it != actions.end()) it->second();
            return Dynamic();
        });
        fns[name] = fn;
        return fn;
    }
    void add(const std::string& name) { list->push(fns.count(name) ? fns[name] : make(name)); }
    void remove(const std::string& name) { list->remove(fns[name]); }
    std::string run() {
        rt::Listeners::walk(list, {Dynamic(1)}, rt::PosRef{"Engine", 1, "com.tessary.Engine", "invokeListeners2"});
        std::string out;
        for (const auto& c : calls) out += c;
        return out;
    }
};

}  // namespace

TEST(ListenerWalk, HandlesChangesMadeDuringTheWalk) {
    struct Case {
        const char* what;
        std::vector<std::string> listeners;
        std::function<void(Walk&)> setup;
        const char* called;
    } cases[] = {
        {"empty list calls nothing", {}, [](Walk&) {}, ""},
        {"plain walk in order", {"a", "b", "c"}, [](Walk&) {}, "abc"},
        {"self-removal skips nothing", {"a", "b", "c"}, [](Walk& w) { w.actions["a"] = [&w] { w.remove("a"); }; }, "abc"},
        {"removing self and one in front skips the follower",
         {"a", "b", "c", "d"},
         [](Walk& w) { w.actions["b"] = [&w] { w.remove("b"); w.remove("a"); }; },
         "abd"},
        {"removing one in front but not self skips the follower",
         {"a", "b", "c", "d"},
         [](Walk& w) { w.actions["b"] = [&w] { w.remove("a"); }; },
         "abd"},
        {"removed entries behind are not called",
         {"a", "b", "c"},
         [](Walk& w) { w.actions["a"] = [&w] { w.remove("c"); }; },
         "ab"},
        {"an appended listener runs in the same walk",
         {"a", "b"},
         [](Walk& w) { w.actions["a"] = [&w] { w.add("z"); }; },
         "abz"},
        {"a text failure after self-removal still advances by one",
         {"a", "b", "c"},
         [](Walk& w) { w.actions["a"] = [&w] { w.remove("a"); throw rt::ScriptError("boom"); }; },
         "ac"},
        {"a listener listed twice removing one copy advances",
         {"a", "b", "a", "c"},
         [](Walk& w) { w.actions["b"] = [&w] { w.remove("b"); }; },
         "abac"},
    };
    for (const Case& c : cases) {
        Walk w;
        for (const auto& name : c.listeners) w.make(name);
        for (const auto& name : c.listeners) w.add(name);
        c.setup(w);
        EXPECT_EQ(w.run(), c.called) << c.what;
    }
}

TEST(ListenerWalk, TracesTextFailuresAndNullEntriesAtTheWalksPosition) {
    Walk w;
    w.add("a");
    w.list->push(Dynamic());
    w.add("b");
    w.actions["a"] = [] { throw rt::ScriptError("bad listener"); };
    rt::TraceCapture capture;
    EXPECT_EQ(w.run(), "ab");
    ASSERT_EQ(capture.texts(), (std::vector<std::string>{"bad listener", "Null Function Pointer"}));
    const rt::PosInfos& pos = capture.lines()[0].pos;
    EXPECT_EQ(pos.fileName, "Engine");
    EXPECT_EQ(pos.className, "com.tessary.Engine");
    EXPECT_EQ(pos.methodName, "invokeListeners2");
    EXPECT_EQ(w.list->length(), 3) << "the walk itself never changes the list";
}

TEST(ListenerWalk, OtherFailuresEndTheWalkAndPropagate) {
    Walk w;
    w.add("a");
    w.add("b");
    w.add("c");
    w.actions["b"] = [] { throw std::runtime_error("fatal"); };
    EXPECT_THROW(w.run(), std::runtime_error);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"a", "b"}));
}

TEST(ListenerWalk, PassesTheEventArgumentsThenTheList) {
    auto list = rt::Array::make();
    std::vector<Dynamic> seen;
    list->push(rt::makeClosure("f", 3, [&seen](std::vector<Dynamic>& args) {
        seen = args;
        return Dynamic();
    }));
    rt::Listeners::walk(list, {Dynamic("x"), Dynamic(2)}, {});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Dynamic("x"));
    EXPECT_EQ(seen[1], Dynamic(2));
    EXPECT_EQ(seen[2], Dynamic(list));
}

// One argument list serves a walk's calls: a listener that changes its
// arguments, or walks another list, must not change what the next one gets.
TEST(ListenerWalk, EachCallGetsTheArgumentsAfresh) {
    auto inner = rt::Array::make();
    std::vector<Dynamic> innerSeen;
    inner->push(rt::makeClosure("inner", 2, [&innerSeen](std::vector<Dynamic>& args) {
        innerSeen = args;
        return Dynamic();
    }));
    auto outer = rt::Array::make();
    std::vector<std::vector<Dynamic>> seen;
    outer->push(rt::makeClosure("changes", 2, [&](std::vector<Dynamic>& args) {
        seen.push_back(args);
        args[0] = Dynamic("changed");
        args.push_back(Dynamic(99));
        rt::Listeners::walk(inner, {Dynamic("nested")}, {});
        return Dynamic();
    }));
    outer->push(rt::makeClosure("reads", 2, [&](std::vector<Dynamic>& args) {
        seen.push_back(args);
        return Dynamic();
    }));
    rt::Listeners::walk(outer, {Dynamic("x")}, {});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (std::vector<Dynamic>{Dynamic("x"), Dynamic(outer)}));
    EXPECT_EQ(innerSeen, (std::vector<Dynamic>{Dynamic("nested"), Dynamic(inner)}));
}

namespace {

// The argument lists are kept between walks: what a walk passed must not
// outlive it, however it ended, and walks many levels deep keep their own.
TEST(ListenerWalk, ArgumentsAreLetGoWhenTheWalkEndsAndDeepWalksKeepTheirOwn) {
    auto payload = rt::Array::make();
    std::weak_ptr<rt::Array> watched = payload;
    auto list = rt::Array::make();
    bool fail = false;
    list->push(rt::makeClosure("f", 2, [&fail](std::vector<Dynamic>&) {
        if (fail) throw std::runtime_error("out");
        return Dynamic();
    }));
    rt::Listeners::walk(list, {Dynamic(payload)}, {});
    fail = true;
    EXPECT_THROW(rt::Listeners::walk(list, {Dynamic(payload)}, {}), std::runtime_error);
    payload.reset();
    EXPECT_TRUE(watched.expired());

    auto deep = rt::Array::make();
    std::vector<int> seen;
    std::function<void(int)> descend;
    deep->push(rt::makeClosure("deep", 2, [&](std::vector<Dynamic>& args) {
        const int level = args[0].intValue();
        if (level < 40) descend(level + 1);
        // After every deeper walk, this one's argument is still its own.
        seen.push_back(args[0].intValue() - level);
        return Dynamic();
    }));
    descend = [&](int level) { rt::Listeners::walk(deep, {Dynamic(level)}, {}); };
    descend(0);
    ASSERT_EQ(seen.size(), 41u);
    for (int d : seen) EXPECT_EQ(d, 0);
}

}  // namespace

namespace {

// The walk hands the next listener the arguments it filled unless the last
// call left them otherwise; whatever a listener did to them, the next one
// gets the event's arguments and the list.
TEST(ListenerWalk, TheNextListenerGetsTheEventsArgumentsWhateverTheLastDidToThem) {
    struct Case {
        const char* what;
        std::function<void(std::vector<Dynamic>&)> disturb;
    } cases[] = {
        {"left alone", [](std::vector<Dynamic>&) {}},
        {"moved away", [](std::vector<Dynamic>& args) { std::vector<Dynamic> gone = std::move(args); }},
        {"cleared", [](std::vector<Dynamic>& args) { args.clear(); }},
        {"shortened", [](std::vector<Dynamic>& args) { args.pop_back(); }},
        {"the same number of another kind", [](std::vector<Dynamic>& args) { args[0] = Dynamic(1); }},
        {"another list last", [](std::vector<Dynamic>& args) { args.back() = Dynamic(rt::Array::make()); }},
    };
    for (const Case& c : cases) {
        auto list = rt::Array::make();
        std::vector<std::vector<Dynamic>> seen;
        for (int k = 0; k < 2; ++k)
            list->push(rt::makeClosure("f", 2, [&](std::vector<Dynamic>& args) {
                seen.push_back(args);
                c.disturb(args);
                return Dynamic();
            }));
        for (int walk = 0; walk < 2; ++walk) rt::Listeners::walk(list, {Dynamic(1.0)}, {});
        ASSERT_EQ(seen.size(), 4u) << c.what;
        for (const auto& args : seen) {
            ASSERT_EQ(args.size(), 2u) << c.what;
            EXPECT_TRUE(args[0].isFloat()) << c.what;
            EXPECT_EQ(args[0], Dynamic(1.0)) << c.what;
            EXPECT_EQ(args[1].identity(), list.get()) << c.what;
        }
    }
}

int selfRemovals = 0;

Dynamic removeFirst(std::vector<Dynamic>& args) {
    ++selfRemovals;
    auto list = args.back().asArray();
    const Dynamic first = list->get(0);
    list->remove(first);
    return Dynamic();
}

// The presence test is by value: a copy made apart from the same function
// that moves up into the place of a listener that removed itself counts as
// the listener still being there, so the walk steps past it.
TEST(ListenerWalk, AnEqualCopyMovingIntoTheRemovedListenersPlaceIsSteppedOver) {
    selfRemovals = 0;
    auto list = rt::Array::make();
    list->push(rt::makeFunction("a", 1, &removeFirst));
    list->push(rt::makeFunction("b", 1, &removeFirst));
    ASSERT_EQ(list->get(0), list->get(1));
    rt::Listeners::walk(list, {}, {});
    EXPECT_EQ(selfRemovals, 1);
    EXPECT_EQ(list->length(), 1);
}

}  // namespace

namespace {

// A batch walks one list once per event; every walk must call what a plain
// walk of the same list and changes calls.
TEST(ListenerBatch, EachWalkCallsWhatAPlainWalkCalls) {
    struct Case {
        const char* what;
        std::vector<std::string> listeners;
        std::function<void(Walk&)> setup;
    } cases[] = {
        {"plain walk in order", {"a", "b", "c"}, [](Walk&) {}},
        {"self-removal skips nothing", {"a", "b", "c"}, [](Walk& w) { w.actions["a"] = [&w] { w.remove("a"); }; }},
        {"removing one in front skips the follower", {"a", "b", "c", "d"}, [](Walk& w) { w.actions["b"] = [&w] { w.remove("a"); }; }},
        {"an appended listener runs in the same walk", {"a", "b"}, [](Walk& w) { w.actions["a"] = [&w] { w.add("z"); }; }},
        {"a text failure still advances",
         {"a", "b", "c"},
         [](Walk& w) { w.actions["a"] = [&w] { w.remove("a"); throw rt::ScriptError("boom"); }; }},
        {"every listener removed", {"a", "b"}, [](Walk& w) { w.actions["a"] = [&w] { w.list->clear(); }; }},
    };
    const rt::PosRef pos{"Engine", 1, "com.tessary.Engine", "invokeListeners2"};
    for (const Case& c : cases) {
        Walk plain, batched;
        for (Walk* w : {&plain, &batched}) {
            for (const auto& name : c.listeners) w->make(name);
            for (const auto& name : c.listeners) w->add(name);
            c.setup(*w);
        }
        rt::TraceCapture capture;
        for (int k = 0; k < 3; ++k) rt::Listeners::walk(plain.list, {Dynamic(1)}, pos);
        {
            rt::Listeners::Batch batch(batched.list, pos);
            for (int k = 0; k < 3; ++k) batch.walk(Dynamic(1));
        }
        EXPECT_EQ(batched.calls, plain.calls) << c.what;
        EXPECT_EQ(batched.list->length(), plain.list->length()) << c.what;
    }
}

// The list stays in the batch's arguments between walks, the event does not:
// what a walk passed is let go when it ends, and whatever a listener did to
// its arguments, the next call and the next walk get the event and the list.
TEST(ListenerBatch, EachCallGetsItsEventAndTheListAndTheEventIsLetGo) {
    struct Case {
        const char* what;
        std::function<void(std::vector<Dynamic>&)> disturb;
    } cases[] = {
        {"left alone", [](std::vector<Dynamic>&) {}},
        {"cleared", [](std::vector<Dynamic>& args) { args.clear(); }},
        {"lengthened", [](std::vector<Dynamic>& args) { args.push_back(Dynamic(3)); }},
        {"event replaced", [](std::vector<Dynamic>& args) { args[0] = Dynamic(rt::Array::make()); }},
        {"event nulled", [](std::vector<Dynamic>& args) { args[0] = Dynamic(); }},
        {"another list last", [](std::vector<Dynamic>& args) { args.back() = Dynamic(rt::Array::make()); }},
    };
    for (const Case& c : cases) {
        auto list = rt::Array::make();
        // What each call got: its argument count, its event and its last argument.
        struct Seen {
            std::size_t size;
            const rt::Object* event;
            const rt::Object* last;
        };
        std::vector<Seen> seen;
        for (int k = 0; k < 2; ++k)
            list->push(rt::makeClosure("f", 2, [&](std::vector<Dynamic>& args) {
                seen.push_back({args.size(), args.front().identity(), args.back().identity()});
                c.disturb(args);
                return Dynamic();
            }));
        rt::Listeners::Batch batch(list, {});
        std::vector<rt::ArrayPtr> events{rt::Array::make(), rt::Array::make()};
        std::vector<std::weak_ptr<rt::Array>> watched(events.begin(), events.end());
        for (const auto& event : events) batch.walk(Dynamic(event));
        const std::vector<const rt::Object*> sent{events[0].get(), events[0].get(), events[1].get(), events[1].get()};
        events.clear();
        for (const auto& w : watched) EXPECT_TRUE(w.expired()) << c.what;
        ASSERT_EQ(seen.size(), 4u) << c.what;
        for (std::size_t k = 0; k < seen.size(); ++k) {
            EXPECT_EQ(seen[k].size, 2u) << c.what;
            EXPECT_EQ(seen[k].event, sent[k]) << c.what;
            EXPECT_EQ(seen[k].last, list.get()) << c.what;
        }
    }
}

// An event the caller holds goes in as the value made of it, not a copy:
// whatever a listener does to its arguments, the next one (one it appended
// during the walk too) gets the event and the list, and the event is let go.
TEST(ListenerBatch, AHeldEventReachesEveryListenerWhateverTheLastDidWithIt) {
    struct Case {
        const char* what;
        std::function<void(std::vector<Dynamic>&)> disturb;
    } cases[] = {
        {"left alone", [](std::vector<Dynamic>&) {}},
        {"event moved away", [](std::vector<Dynamic>& args) { Dynamic gone = std::move(args[0]); }},
        {"event replaced", [](std::vector<Dynamic>& args) { args[0] = Dynamic(2); }},
        {"all moved away", [](std::vector<Dynamic>& args) { std::vector<Dynamic> gone = std::move(args); }},
    };
    for (const Case& c : cases) {
        auto list = rt::Array::make();
        std::vector<std::pair<const rt::Object*, const rt::Object*>> seen;
        const auto note = [&seen](const std::vector<Dynamic>& args) {
            seen.emplace_back(args.empty() ? nullptr : args.front().identity(), args.empty() ? nullptr : args.back().identity());
        };
        const rt::FunctionPtr appended = rt::makeClosure("appended", 2, [&](std::vector<Dynamic>& args) {
            note(args);
            return Dynamic();
        });
        list->push(rt::makeClosure("first", 2, [&](std::vector<Dynamic>& args) {
            note(args);
            if (list->length() == 1) list->push(appended);
            c.disturb(args);
            return Dynamic();
        }));
        auto event = rt::Array::make();
        const std::weak_ptr<rt::Array> watched = event;
        const rt::Object* sent = event.get();
        {
            rt::Listeners::Batch batch(list, {});
            for (int k = 0; k < 2; ++k) batch.walk(event);
        }
        event.reset();
        EXPECT_TRUE(watched.expired()) << c.what;
        ASSERT_EQ(seen.size(), 4u) << c.what;
        for (const auto& [got, last] : seen) {
            EXPECT_EQ(got, sent) << c.what;
            EXPECT_EQ(last, list.get()) << c.what;
        }
    }
}

// A walk of the same list inside a batch's walk has arguments of its own.
TEST(ListenerBatch, AWalkOfTheListInsideABatchKeepsItsOwnArguments) {
    auto list = rt::Array::make();
    std::vector<int> seen;
    int depth = 0;
    list->push(rt::makeClosure("f", 2, [&](std::vector<Dynamic>& args) {
        const int mine = args[0].intValue();
        if (depth++ == 0) rt::Listeners::walk(list, {Dynamic(mine + 100)}, {});
        seen.push_back(args[0].intValue() - mine);
        EXPECT_EQ(args.back().identity(), list.get());
        return Dynamic();
    }));
    {
        rt::Listeners::Batch batch(list, {});
        batch.walk(Dynamic(1));
        depth = 0;
        batch.walk(Dynamic(2));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace

}  // namespace listeners_test
