#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/events/EnterFrameBroadcast.h"
#include "framework/events/Event.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace display_object_container_test {

using namespace fw;

namespace {

rt::FunctionPtr logTo(std::vector<std::string>& log, std::string tag) {
    return rt::makeClosure(tag, 1, [&log, tag](std::vector<rt::Dynamic>& a) {
        log.push_back(tag + ":" + a[0].as<Event>()->type);
        return rt::Dynamic();
    });
}

// Draws in [0, n) from a fixed sequence, the same on every run.
class Draws {
public:
    explicit Draws(unsigned seed) : seed_(seed) {}
    unsigned operator()(unsigned n) {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) % n;
    }

private:
    unsigned seed_;
};

}  // namespace

TEST(DisplayObjectContainerTest, ChildOrderAndIndexOperations) {
    auto parent = std::make_shared<Sprite>();
    auto a = std::make_shared<Shape>(), b = std::make_shared<Shape>(), c = std::make_shared<Shape>();
    parent->addChild(a);
    parent->addChild(b);
    parent->addChildAt(c, 0);
    EXPECT_EQ(parent->getChildAt(0), c);
    EXPECT_EQ(parent->getChildIndex(b), 2);
    // Indexes beyond the ends are clamped.
    auto d = std::make_shared<Shape>();
    parent->addChildAt(d, 99);
    EXPECT_EQ(parent->getChildIndex(d), 3);
    auto e = std::make_shared<Shape>();
    parent->addChildAt(e, -5);
    EXPECT_EQ(parent->getChildIndex(e), 0);

    parent->swapChildren(e, d);
    EXPECT_EQ(parent->getChildAt(0), d);
    EXPECT_EQ(parent->getChildAt(4), e);
    parent->setChildIndex(d, 4);
    EXPECT_EQ(parent->getChildAt(4), d);
    // Re-adding a child puts it on top.
    parent->addChild(c);
    EXPECT_EQ(parent->getChildAt(parent->get_numChildren() - 1), c);
    EXPECT_EQ(parent->get_numChildren(), 5);

    EXPECT_EQ(parent->removeChild(std::make_shared<Shape>()), nullptr);
    EXPECT_EQ(parent->removeChildAt(0), a);
    EXPECT_EQ(a->get_parent(), nullptr);
    EXPECT_EQ(parent->get_numChildren(), 4);
}

TEST(DisplayObjectContainerTest, ReparentingAndContains) {
    auto p1 = std::make_shared<Sprite>(), p2 = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    auto grandchild = std::make_shared<Shape>();
    p1->addChild(child);
    child->addChild(grandchild);
    EXPECT_TRUE(p1->contains(grandchild));
    EXPECT_TRUE(p1->contains(p1));
    EXPECT_FALSE(child->contains(p1));
    p2->addChild(child);
    EXPECT_EQ(p1->get_numChildren(), 0);
    EXPECT_EQ(child->get_parent(), p2);
    // A container cannot go under its own descendant.
    child->addChild(p2);
    EXPECT_EQ(p2->get_parent(), nullptr);
    EXPECT_EQ(child->get_numChildren(), 1);
}

TEST(DisplayObjectContainerTest, StageEventsReachTheWholeSubtree) {
    auto stage = std::make_shared<Stage>(320, 240);
    auto branch = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Shape>();
    branch->addChild(leaf);
    std::vector<std::string> log;
    branch->addEventListener(Event::ADDED_TO_STAGE, logTo(log, "branch"));
    leaf->addEventListener(Event::ADDED_TO_STAGE, logTo(log, "leaf"));
    branch->addEventListener(Event::REMOVED_FROM_STAGE, logTo(log, "branch"));
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, rt::makeClosure("l", 1, [&](std::vector<rt::Dynamic>&) {
                               // Still on stage while the event runs.
                               log.push_back(leaf->get_stage() ? "leaf:on" : "leaf:off");
                               return rt::Dynamic();
                           }));

    auto offStage = std::make_shared<Sprite>();
    offStage->addChild(branch);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(leaf->get_stage(), nullptr);

    stage->addChild(offStage);
    EXPECT_EQ(log, (std::vector<std::string>{"branch:addedToStage", "leaf:addedToStage"}));
    EXPECT_EQ(leaf->get_stage(), stage);
    log.clear();

    // Moving within the stage: removed then added again.
    auto other = std::make_shared<Sprite>();
    stage->addChild(other);
    other->addChild(branch);
    EXPECT_EQ(log, (std::vector<std::string>{"branch:removedFromStage", "leaf:on", "branch:addedToStage", "leaf:addedToStage"}));
    log.clear();

    stage->removeChild(other);
    EXPECT_EQ(log, (std::vector<std::string>{"branch:removedFromStage", "leaf:on"}));
    EXPECT_EQ(leaf->get_stage(), nullptr);
}

TEST(DisplayObjectContainerTest, EnterFrameReachesListenersOnAndOffStage) {
    auto onStage = std::make_shared<Sprite>();
    auto stage = std::make_shared<Stage>(10, 10);
    stage->addChild(onStage);
    auto loose = std::make_shared<Shape>();
    std::vector<std::string> log;
    loose->addEventListener(Event::ENTER_FRAME, logTo(log, "loose"));
    onStage->addEventListener(Event::ENTER_FRAME, logTo(log, "sprite"));
    EnterFrameBroadcast::broadcast();
    EXPECT_EQ(log, (std::vector<std::string>{"loose:enterFrame", "sprite:enterFrame"}));
    log.clear();
    loose.reset();
    EnterFrameBroadcast::broadcast();
    EXPECT_EQ(log, (std::vector<std::string>{"sprite:enterFrame"}));
}

TEST(DisplayObjectContainerTest, BubblingEventPassesAncestors) {
    auto root = std::make_shared<Sprite>(), mid = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Shape>();
    root->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> log;
    root->addEventListener("ping", logTo(log, "root-capture"), true);
    root->addEventListener("ping", logTo(log, "root"));
    mid->addEventListener("ping", logTo(log, "mid"));
    leaf->addEventListener("ping", logTo(log, "leaf"));
    leaf->dispatchEvent(std::make_shared<Event>("ping", true));
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture:ping", "leaf:ping", "mid:ping", "root:ping"}));
    log.clear();
    leaf->dispatchEvent(std::make_shared<Event>("ping", false));
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture:ping", "leaf:ping"}));
}

// The events are made only when someone above listens; whoever does still
// hears them, on either phase.
TEST(DisplayObjectContainerTest, AddedAndRemovedReachListenersAboveTheChild) {
    auto root = std::make_shared<Sprite>(), mid = std::make_shared<Sprite>();
    root->addChild(mid);
    std::vector<std::string> log;
    root->addEventListener(Event::ADDED, logTo(log, "root-capture"), true);
    mid->addEventListener(Event::REMOVED, logTo(log, "mid"));
    auto leaf = std::make_shared<Shape>();
    mid->addChild(leaf);
    mid->removeChild(leaf);
    root->removeChild(mid);
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture:added", "mid:removed", "mid:removed"}));
    EXPECT_FALSE(leaf->heardOnPath(Event::ADDED));
    EXPECT_TRUE(mid->heardOnPath(Event::REMOVED));
}

TEST(DisplayObjectContainerTest, DestroyedParentLeavesChildrenDetached) {
    auto child = std::make_shared<Shape>();
    {
        auto parent = std::make_shared<Sprite>();
        parent->addChild(child);
    }
    EXPECT_EQ(child->get_parent(), nullptr);
    EXPECT_EQ(child->get_stage(), nullptr);
}

// Added and removed events are made only when someone would hear them:
// a listener at the child, a capturing one above it, or one its bubbling
// reaches must each still get them.
TEST(DisplayObjectContainerTest, AddedAndRemovedReachTheChildAndItsParentsListeners) {
    auto top = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    top->addChild(middle);
    auto child = std::make_shared<Shape>();
    std::vector<std::string> log;

    // Nobody listens: the moves still happen.
    middle->addChild(child);
    middle->removeChild(child);
    EXPECT_EQ(child->get_parent(), nullptr);
    EXPECT_TRUE(log.empty());

    top->addEventListener(Event::ADDED, logTo(log, "top"));
    middle->addEventListener(Event::REMOVED, logTo(log, "middle capture"), true);
    middle->addChild(child);
    middle->removeChild(child);
    EXPECT_EQ(log, (std::vector<std::string>{"top:added", "middle capture:removed"}));
    log.clear();

    child->addEventListener(Event::REMOVED, logTo(log, "child"));
    auto lone = std::make_shared<Sprite>();
    lone->addChild(child);
    lone->removeChild(child);
    EXPECT_EQ(log, (std::vector<std::string>{"child:removed"}));
}

// A child taken off and added again unheard is one on top whose going and
// coming no listener would hear: none on it or above it for added or
// removed, and, on stage, none in its subtree for the stage events.
TEST(DisplayObjectContainerTest, AReaddIsUnheardOnlyForTheTopChildWithNobodyListening) {
    struct Case {
        const char* name;
        bool onStage, onTop;
        const char* listenerOn;  // "parent", "child", "grandchild" or none
        std::string type;
        bool unheard;
    };
    const Case cases[] = {
        {"top child, nobody listens", false, true, nullptr, "", true},
        {"top child on stage, nobody listens", true, true, nullptr, "", true},
        {"a child under another", false, false, nullptr, "", false},
        {"removed heard above", false, true, "parent", Event::REMOVED, false},
        {"added heard on the child", false, true, "child", Event::ADDED, false},
        {"stage events off stage", false, true, "grandchild", Event::ADDED_TO_STAGE, true},
        {"added to stage heard below, on stage", true, true, "grandchild", Event::ADDED_TO_STAGE, false},
        {"removed from stage heard on stage", true, true, "child", Event::REMOVED_FROM_STAGE, false},
        {"another event", true, true, "parent", Event::ENTER_FRAME, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = std::make_shared<Stage>(320, 240);
        auto parent = std::make_shared<Sprite>();
        auto child = std::make_shared<Sprite>();
        auto grandchild = std::make_shared<Shape>();
        auto other = std::make_shared<Shape>();
        child->addChild(grandchild);
        parent->addChild(child);
        if (!c.onTop) parent->addChild(other);
        if (c.onStage) stage->addChild(parent);
        std::vector<std::string> log;
        if (c.listenerOn) {
            const std::string on = c.listenerOn;
            DisplayObjectPtr target = on == "parent" ? DisplayObjectPtr(parent) : on == "child" ? DisplayObjectPtr(child) : DisplayObjectPtr(grandchild);
            target->addEventListener(c.type, logTo(log, on));
        }
        EXPECT_EQ(parent->readdWouldBeUnheard(*child), c.unheard);
        EXPECT_FALSE(parent->readdWouldBeUnheard(*grandchild)) << "not a child of it";
    }
}

// Children know their place after any mix of additions, removals and
// reorderings: every index read and every removal agrees with a plain list
// kept beside the container, and a child gone elsewhere is not found here.
TEST(DisplayObjectContainerTest, IndexesFollowEveryChangeOfOrder) {
    auto parent = std::make_shared<Sprite>(), other = std::make_shared<Sprite>();
    std::vector<DisplayObjectPtr> pool;
    for (int i = 0; i < 12; ++i) pool.push_back(std::make_shared<Shape>());
    std::vector<DisplayObjectPtr> model;
    auto at = [&](const DisplayObjectPtr& c) {
        auto it = std::find(model.begin(), model.end(), c);
        return it == model.end() ? -1 : static_cast<int>(it - model.begin());
    };
    Draws next(7);
    for (int step = 0; step < 600; ++step) {
        const DisplayObjectPtr& c = pool[next(12)];
        const int n = static_cast<int>(model.size());
        switch (next(7)) {
            case 0:  // on top, leaving its place if it had one
                if (int i = at(c); i >= 0) model.erase(model.begin() + i);
                model.push_back(c);
                parent->addChild(c);
                break;
            case 1: {  // at a place
                if (int i = at(c); i >= 0) model.erase(model.begin() + i);
                const int i = static_cast<int>(next(static_cast<unsigned>(model.size()) + 1));
                model.insert(model.begin() + i, c);
                parent->addChildAt(c, i);
                break;
            }
            case 2:  // removed by itself
                EXPECT_EQ(parent->removeChild(c), at(c) >= 0 ? c : nullptr);
                if (int i = at(c); i >= 0) model.erase(model.begin() + i);
                break;
            case 3:  // removed by place
                if (n > 0) {
                    const int i = static_cast<int>(next(static_cast<unsigned>(n)));
                    EXPECT_EQ(parent->removeChildAt(i), model[static_cast<std::size_t>(i)]);
                    model.erase(model.begin() + i);
                }
                break;
            case 4:  // moved within
                if (int from = at(c); from >= 0) {
                    const int to = static_cast<int>(next(static_cast<unsigned>(n)));
                    model.erase(model.begin() + from);
                    model.insert(model.begin() + to, c);
                    parent->setChildIndex(c, to);
                }
                break;
            case 5:  // swapped
                if (n > 1) {
                    const auto i = next(static_cast<unsigned>(n)), j = next(static_cast<unsigned>(n));
                    std::swap(model[i], model[j]);
                    parent->swapChildrenAt(static_cast<int>(i), static_cast<int>(j));
                }
                break;
            case 6:  // taken by another parent
                other->addChild(c);
                if (int i = at(c); i >= 0) model.erase(model.begin() + i);
                break;
        }
        ASSERT_EQ(parent->children(), model) << "after step " << step;
        // Not after every step: changes also pile up unread.
        if (step % 3 == 0) {
            for (const auto& p : pool) ASSERT_EQ(parent->getChildIndex(p), at(p)) << "after step " << step;
        }
    }
    parent->removeChildren();
    EXPECT_EQ(parent->get_numChildren(), 0);
    for (const auto& p : pool) EXPECT_EQ(parent->getChildIndex(p), -1);
}

namespace {

// The children as every reader sees them; the walk that passes over holes
// is read first, as the others squeeze them out.
void expectOrder(const Sprite& parent, const std::vector<DisplayObjectPtr>& model, const std::vector<DisplayObjectPtr>& everyone) {
    std::vector<DisplayObjectPtr> walked;
    parent.forEachChild([&](const DisplayObjectPtr& c) { walked.push_back(c); });
    EXPECT_EQ(walked, model) << "walked in drawing order";
    ASSERT_EQ(parent.get_numChildren(), static_cast<int>(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i) EXPECT_EQ(parent.getChildAt(static_cast<int>(i)), model[i]) << "at " << i;
    for (const auto& c : everyone) {
        auto it = std::find(model.begin(), model.end(), c);
        EXPECT_EQ(parent.getChildIndex(c), it == model.end() ? -1 : static_cast<int>(it - model.begin()));
    }
    EXPECT_EQ(parent.children(), model);
}

}  // namespace

// A layer's order after removals and re-adds that nobody reads in between
// (a pool's actors leaving and coming back): every reader, the drawing walk
// included, sees the order a plain list would have.
TEST(DisplayObjectContainerTest, OrderHoldsAfterUnreadRemovalsAndReadds) {
    enum Kind { Remove, AddTop, AddAt, RemoveAt, MoveTo, Swap, ToOther, Readd };
    struct Op {
        Kind kind;
        int child;  // by letter: 0 = a
        int at = 0;
    };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        const char* order;  // of the five a..e and the spare f
    };
    const Case cases[] = {
        {"the bottom one out, another on top", {{Remove, 0}, {AddTop, 5}}, "bcdef"},
        {"two from the middle back on top the other way round", {{Remove, 2}, {Remove, 1}, {AddTop, 2}, {AddTop, 1}}, "adecb"},
        {"the top one out, then the one below, then a new top", {{Remove, 4}, {Remove, 3}, {AddTop, 5}}, "abcf"},
        {"all out by reference, the top last", {{Remove, 1}, {Remove, 3}, {Remove, 0}, {Remove, 2}, {Remove, 4}}, ""},
        {"all out, the top first, then one back", {{Remove, 4}, {Remove, 2}, {Remove, 3}, {Remove, 0}, {Remove, 1}, {AddTop, 3}}, "d"},
        {"out and back at a place past a hole", {{Remove, 0}, {Remove, 2}, {AddAt, 2, 1}}, "bcde"},
        {"out and a place taken by position past a hole", {{Remove, 0}, {RemoveAt, 0, 1}}, "bde"},
        {"removed twice", {{Remove, 1}, {Remove, 1}, {AddTop, 1}}, "acdeb"},
        {"moved within past a hole", {{Remove, 1}, {MoveTo, 4, 0}}, "eacd"},
        {"swapped past a hole", {{Remove, 0}, {Swap, 0, 3}}, "ecdb"},
        {"taken by another parent past a hole", {{Remove, 3}, {ToOther, 1}, {AddTop, 3}}, "aced"},
        {"added again while still a child", {{Remove, 0}, {Readd, 2}}, "bdec"},
        {"a step down past a hole", {{Remove, 2}, {MoveTo, 3, 1}}, "adbe"},
        {"a step up past holes", {{Remove, 1}, {Remove, 2}, {MoveTo, 0, 1}}, "dae"},
        {"back on top, then a step down", {{Remove, 1}, {AddTop, 1}, {MoveTo, 1, 3}}, "acdbe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = std::make_shared<Sprite>(), other = std::make_shared<Sprite>();
        std::vector<DisplayObjectPtr> all;
        for (int i = 0; i < 6; ++i) all.push_back(std::make_shared<Shape>());
        for (int i = 0; i < 5; ++i) parent->addChild(all[static_cast<std::size_t>(i)]);
        for (const Op& op : c.ops) {
            const DisplayObjectPtr& child = all[static_cast<std::size_t>(op.child)];
            switch (op.kind) {
                case Remove: parent->removeChild(child); break;
                case AddTop: parent->addChild(child); break;
                case AddAt: parent->addChildAt(child, op.at); break;
                case RemoveAt: parent->removeChildAt(op.at); break;
                case MoveTo: parent->setChildIndex(child, op.at); break;
                case Swap: parent->swapChildrenAt(op.child, op.at); break;
                case ToOther: other->addChild(child); break;
                case Readd: parent->addChild(child); break;
            }
        }
        std::vector<DisplayObjectPtr> model;
        for (const char* o = c.order; *o; ++o) model.push_back(all[static_cast<std::size_t>(*o - 'a')]);
        expectOrder(*parent, model, all);
        for (const auto& child : all) {
            const bool ours = std::find(model.begin(), model.end(), child) != model.end();
            EXPECT_EQ(child->get_parent() == parent, ours);
        }
    }
}

// A listener that hears a child go and changes the order meanwhile (a child
// put at the bottom, which squeezes the holes out under the removal): the
// child still leaves from wherever it went.
TEST(DisplayObjectContainerTest, ARemovalFindsItsChildAfterItsListenerReordered) {
    auto parent = std::make_shared<Sprite>();
    std::vector<DisplayObjectPtr> all;
    for (int i = 0; i < 6; ++i) all.push_back(std::make_shared<Shape>());
    for (int i = 0; i < 5; ++i) parent->addChild(all[static_cast<std::size_t>(i)]);
    parent->removeChild(all[0]);
    parent->removeChild(all[1]);
    const DisplayObjectPtr spare = all[5];
    all[3]->addEventListener(Event::REMOVED, rt::makeClosure("bottom", 1, [parent, spare](std::vector<rt::Dynamic>&) {
                                 parent->addChildAt(spare, 0);
                                 return rt::Dynamic();
                             }));
    EXPECT_EQ(parent->removeChild(all[3]), all[3]);
    expectOrder(*parent, {all[5], all[2], all[4]}, all);
}

// The pool's pattern at scale: one child of many out by reference and
// another on top, now and then one a step down from where it is, walked
// each time without a read that squeezes, which lets holes pile up until
// they outnumber the children. Every removal still finds its child, and
// the walk and, now and then, the positions match a plain list.
TEST(DisplayObjectContainerTest, ManyUnreadRemovalsKeepTheOrder) {
    auto parent = std::make_shared<Sprite>();
    std::vector<DisplayObjectPtr> all;
    for (int i = 0; i < 200; ++i) all.push_back(std::make_shared<Shape>());
    std::vector<DisplayObjectPtr> model;
    for (int i = 0; i < 150; ++i) {
        parent->addChild(all[static_cast<std::size_t>(i)]);
        model.push_back(all[static_cast<std::size_t>(i)]);
    }
    Draws next(11);
    for (int step = 0; step < 2000; ++step) {
        const DisplayObjectPtr& c = all[next(200)];
        auto it = std::find(model.begin(), model.end(), c);
        if (it != model.end() && next(5) == 0) {
            // A step down, as an actor's moveDown.
            const int z = static_cast<int>(it - model.begin());
            ASSERT_EQ(parent->getChildIndex(c), z) << "at step " << step;
            if (z > 0) {
                std::iter_swap(it, it - 1);
                parent->setChildIndex(c, z - 1);
            }
        } else if (it != model.end() && next(3) > 0) {
            model.erase(it);
            ASSERT_EQ(parent->removeChild(c), c) << "at step " << step;
        } else if (it == model.end()) {
            model.push_back(c);
            parent->addChild(c);
        }
        std::vector<DisplayObjectPtr> walked;
        parent->forEachChild([&](const DisplayObjectPtr& child) { walked.push_back(child); });
        ASSERT_EQ(walked, model) << "at step " << step;
        ASSERT_EQ(parent->get_numChildren(), static_cast<int>(model.size()));
        if (step % 97 == 0) expectOrder(*parent, model, all);
    }
    expectOrder(*parent, model, all);
}

}  // namespace display_object_container_test
