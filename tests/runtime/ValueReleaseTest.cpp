// Freeing values nested far deeper than the stack could take one destructor
// call per level, and freeing cycles among lists, maps and records.

#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/ValueRelease.h"

#include <gtest/gtest.h>

namespace value_release_test {

namespace {

using rt::Dynamic;

// 300,000 levels of each container kind in turn: with a destructor call per
// level this overflows the stack, in the release build too.
TEST(ValueReleaseTest, DeeplyNestedValuesAreFreedWithoutDeepRecursion) {
    constexpr int kDepth = 300000;
    std::weak_ptr<rt::Object> innermost;
    {
        Dynamic v = rt::Array::make();
        innermost = v.objectValue();
        for (int i = 0; i < kDepth; ++i) {
            switch (i % 3) {
            case 0: v = rt::Array::of({v, i}); break;
            case 1: {
                auto r = rt::Record::make();
                r->setField("next", v);
                v = r;
                break;
            }
            default: {
                auto m = rt::Map::make(rt::Map::KeyKind::Int);
                m->set(i, v);
                v = m;
            }
            }
        }
        EXPECT_FALSE(innermost.expired());
    }
    EXPECT_TRUE(innermost.expired());
}

TEST(ValueReleaseTest, FreeGraphFreesCyclesAndKeepsWhatIsHeldOutside) {
    auto root = rt::Record::make();
    auto loop = rt::Array::make();
    loop->push(loop);
    auto a = rt::Record::make(), b = rt::Record::make();
    a->setField("b", b);
    b->setField("a", a);
    auto kept = rt::Array::make();
    auto keptChild = rt::Array::make();
    kept->push(kept);
    kept->push(keptChild);
    keptChild->push(kept);
    root->setField("loop", loop);
    root->setField("pair", a);
    root->setField("kept", kept);
    root->setField("text", "x");

    std::weak_ptr<rt::Object> rootGone = root, loopGone = loop, aGone = a, bGone = b;
    std::weak_ptr<rt::Object> keptChildAlive = keptChild;
    loop.reset();
    a.reset();
    b.reset();
    keptChild.reset();
    Dynamic handle(std::move(root));
    rt::ValueRelease::freeGraph(handle);
    EXPECT_TRUE(handle.isNull());
    EXPECT_TRUE(rootGone.expired());
    EXPECT_TRUE(loopGone.expired());
    EXPECT_TRUE(aGone.expired());
    EXPECT_TRUE(bGone.expired());
    // Held here: untouched, with what it reaches.
    ASSERT_EQ(kept->length(), 2);
    EXPECT_EQ(kept->get(0).identity(), kept.get());
    EXPECT_FALSE(keptChildAlive.expired());
    EXPECT_EQ(kept->get(1).asArray()->get(0).identity(), kept.get());
    // Not garbage now either: break the cycle by hand.
    kept->clear();
}

TEST(ValueReleaseTest, FreeGraphOfAValueHeldElsewhereChangesNothing) {
    auto list = rt::Array::make();
    list->push(list);
    Dynamic handle(list);
    rt::ValueRelease::freeGraph(handle);
    EXPECT_TRUE(handle.isNull());
    ASSERT_EQ(list->length(), 1);
    EXPECT_EQ(list->get(0).identity(), list.get());
    list->clear();
}

}  // namespace

}  // namespace value_release_test
