/*
 * Exercises display tree, timing and sound helpers, the tree walks on a small set of sprites and a
 * shape. Those walks are checked by visiting order, by what is left after clearing and by which
 * mouse flags change. The clock, the time mark and the sound settings are static state, so the
 * fixture resets them after every test. Some helpers are also called through the class registry,
 * where arguments travel as dynamic values.
 */
#include "com/tessary/utils/Utils.h"

#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Tilemap.h"
#include "framework/media/SoundTransform.h"
#include "framework/system/Timer.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "support/framework/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace utils_display_test {

using com::tessary::utils::Utils;

namespace {

fw::SpritePtr named(const std::string& name) {
    auto s = std::make_shared<fw::Sprite>();
    s->set_name(name);
    return s;
}

// root
//   a
//     a1
//     a2 (a shape, no children)
//   b
fw::SpritePtr tree() {
    auto root = named("root");
    auto a = named("a");
    a->addChild(named("a1"));
    auto a2 = std::make_shared<fw::Shape>();
    a2->set_name("a2");
    a->addChild(a2);
    root->addChild(a);
    root->addChild(named("b"));
    return root;
}

// Fetches a static function by name through the registry. The class must be registered, or there
// is nothing to ask for the function.
rt::FunctionPtr utilsFunction(const std::string& name) {
    return rt::ClassRegistry::instance().resolveClass("com.tessary.utils.Utils")->getStaticFunction(name);
}

class UtilsDisplayTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Lets go of the manual clock, so that a later test does not read time from it.
        fw::Timer::setClock(nullptr);
        Utils::resetStatics();
    }
};

}  // namespace

TEST_F(UtilsDisplayTest, ApplyToAllChildrenVisitsDescendantsFirst) {
    auto root = tree();
    std::vector<std::string> seen;
    Utils::applyToAllChildren(root, [&seen](const fw::DisplayObjectPtr& d) { seen.push_back(d->get_name()); });
    // Children come before their parent, and the root passed in is not visited itself.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "a", "b"}));

    seen.clear();
    auto f = rt::makeClosure("f", 1, [&seen](std::vector<rt::Dynamic>& a) -> rt::Dynamic {
        seen.push_back(a[0].as<fw::DisplayObject>()->get_name());
        return {};
    });
    utilsFunction("applyToAllChildren")->call({rt::Dynamic(root), rt::Dynamic(f)});
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(UtilsDisplayTest, RemoveAllChildrenEmptiesNestedContainersAndTileMaps) {
    auto root = tree();
    // Taken before the clearing, because afterwards root no longer leads to it.
    auto a = std::dynamic_pointer_cast<fw::Sprite>(root->getChildAt(0));
    auto tiles = std::make_shared<fw::Tilemap>(10, 10);
    tiles->addTile(std::make_shared<fw::Tile>(1));
    tiles->addTile(std::make_shared<fw::Tile>(2));
    root->addChild(tiles);
    Utils::removeAllChildren(root);
    EXPECT_EQ(root->get_numChildren(), 0);
    EXPECT_EQ(a->get_numChildren(), 0);
    EXPECT_EQ(a->get_parent(), nullptr);
    EXPECT_EQ(tiles->get_numTiles(), 0);

    auto more = std::make_shared<fw::Tilemap>(4, 4);
    more->addTile(std::make_shared<fw::Tile>());
    utilsFunction("removeAllTiles")->call({rt::Dynamic(more)});
    EXPECT_EQ(more->get_numTiles(), 0);
}

TEST_F(UtilsDisplayTest, DemouseTurnsOffContainersThatHaveChildren) {
    auto root = tree();
    auto a = std::dynamic_pointer_cast<fw::Sprite>(root->getChildAt(0));
    auto a1 = std::dynamic_pointer_cast<fw::Sprite>(a->getChildAt(0));
    auto a2 = a->getChildAt(1);
    Utils::demouse(root);
    EXPECT_FALSE(root->get_mouseEnabled());
    EXPECT_FALSE(root->get_mouseChildren());
    EXPECT_FALSE(a->get_mouseEnabled());
    EXPECT_FALSE(a->get_mouseChildren());
    // Empty containers and plain objects stay as they were.
    EXPECT_TRUE(a1->get_mouseEnabled());
    EXPECT_TRUE(a1->get_mouseChildren());
    EXPECT_TRUE(a2->get_mouseEnabled());

    auto empty = std::make_shared<fw::Sprite>();
    Utils::demouse(empty);
    EXPECT_TRUE(empty->get_mouseEnabled());
}

TEST_F(UtilsDisplayTest, AnchorPointIsTheNegatedOwnTopLeft) {
    auto s = std::make_shared<fw::Sprite>();
    s->get_graphics()->beginFill(0xFF0000, 1);
    s->get_graphics()->drawRect(-8, -4, 16, 8);
    s->set_x(100);  // its own space: the position does not count
    // The drawing spans -8 to 8 and -4 to 4, so its top left (-8,-4) negated is (8,4).
    auto p = Utils::getAnchorPoint(s);
    EXPECT_EQ(p->x, 8.0);
    EXPECT_EQ(p->y, 4.0);
    // p is still held, so a different address proves that the second call made its own point.
    EXPECT_NE(Utils::getAnchorPoint(s), p);
}

TEST_F(UtilsDisplayTest, TimeFlagUsesTheFrameworkTimer) {
    auto clock = std::make_shared<fw::ManualClock>(5000);
    fw::Timer::setClock(clock);
    // Makes the clock's 5000 ms the zero mark, so the next flag reads 1500 ms as 1.5 s.
    Utils::set_time(0);
    clock->advance(1500);
    EXPECT_EQ(Utils::timeFlag(), 1.5);
    clock->advance(250);
    // A flag counts from the one before, 0.25 s, while _time keeps the total since zero: 1.5 +
    // 0.25 = 1.75.
    EXPECT_EQ(Utils::timeFlag(), 0.25);
    EXPECT_EQ(Utils::_time, 1.75);
    EXPECT_EQ(utilsFunction("timeFlag")->call({}).floatValue(), 0.0);
}

TEST_F(UtilsDisplayTest, VolumeAndPanAreMirroredIntoTheSoundTransform) {
    auto st = Utils::_soundTransform;
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->volume, 1.0);
    Utils::set_volume(0.25);
    Utils::set_pan(-3);
    EXPECT_EQ(st->volume, 0.25);
    EXPECT_EQ(st->pan, -1.0);
    Utils::resetStatics();
    // st keeps the old transform alive, so its address cannot have been reused: the reset must
    // have made a new object.
    EXPECT_NE(Utils::_soundTransform, st);
    EXPECT_EQ(Utils::_soundTransform->volume, 1.0);
    EXPECT_EQ(Utils::_volume, 1.0);
    EXPECT_EQ(Utils::_pan, 0.0);
}

}  // namespace utils_display_test
