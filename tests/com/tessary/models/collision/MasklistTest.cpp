/*
 * Covers a list that acts as one mask for its members: the box it spans, the groups it takes over,
 * adding and removing, and which side a collision is recorded on. List and member point at each
 * other, so a member's setter changes the list's box, and removing a member or destroying the list
 * has to clear the member's pointer. The group tests fill GameModel's static tables before the add
 * or collide that depends on them. The last two tests turn to CollisionInfo: its pool, and the
 * range a mask projects onto an axis.
 */
#include "com/tessary/models/collision/Masklist.h"

#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/collision/CollisionInfo.h"
#include "com/tessary/models/collision/Grid.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/ScriptError.h"
#include "support/collision/MaskFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace masklist_test {

namespace col = com::tessary::models::collision;
using com::tessary::models::GameModel;
using col::Hitbox;
using col::HitboxPtr;
using col::MaskPtr;
using col::Masklist;
using testsupport::Box;
using testsupport::boxOf;

namespace {

class MasklistTest : public testsupport::MaskFixture {
protected:
    // The size comes before the offset in the arguments. By default a member is solid and in group
    // 0.
    static HitboxPtr hitbox(int w, int h, int x, int y, bool solid = true, int group = 0) {
        return std::make_shared<Hitbox>(w, h, x, y, solid, group);
    }
    static Box bounds(const Masklist& l) { return {double(l._x), double(l._y), double(l._width), double(l._height)}; }
};

TEST_F(MasklistTest, EmptyListHasInvertedBoundsAndNeverOverlaps) {
    auto list = std::make_shared<Masklist>(std::vector<MaskPtr>{}, actorAt(0, 0));
    // These numbers fit a search for the nearest and farthest edges that found no member: the near
    // edge stays at 100000 and the far edge at 0, which makes the width 0 - 100000. Such a box
    // overlaps nothing, in either order of the test.
    EXPECT_EQ(bounds(*list), (Box{100000, 100000, -100000, -100000}));
    EXPECT_EQ(list->get_count(), 0);
    EXPECT_FALSE(list->solid);
    auto other = hitbox(32, 32, 0, 0);
    other->assignTo(actorAt(0, 0));
    EXPECT_FALSE(list->collide(*other));
    EXPECT_FALSE(other->collide(*list));
    EXPECT_EQ(list->getMask(0), nullptr);
}

TEST_F(MasklistTest, BoundsSpanTheMembersAndFollowTheirSetters) {
    auto a = hitbox(10, 10, 5, 8);
    auto b = hitbox(20, 4, 12, 2, false);
    auto list = std::make_shared<Masklist>(std::vector<MaskPtr>{a, b}, actorAt(0, 0));
    // The near edges are the smallest offsets, 5 and 2. The far edges are 12 + 20 = 32 and 8 + 10
    // = 18, which gives a size of 27 by 16. One solid member is enough to make the list solid,
    // although the second is not.
    EXPECT_EQ(bounds(*list), (Box{5, 2, 27, 16}));
    EXPECT_TRUE(list->solid);
    EXPECT_EQ(a->list, list.get());
    EXPECT_EQ(a->parentActor(), list->parentActor());
    // The setter is called on the member alone, and the list has to follow through the member's
    // list pointer. The right edge becomes 5 + 40 = 45, so the list's width is 45 - 5 = 40.
    EXPECT_EQ(a->set_width(40), 40);
    EXPECT_EQ(bounds(*list), (Box{5, 2, 40, 16}));
    // The far edges never fall below 0.
    auto far = std::make_shared<Masklist>(std::vector<MaskPtr>{hitbox(4, 4, -10, -10)}, actorAt(0, 0));
    // The member's right edge is at -10 + 4 = -6, but the far edge is held at 0, so the width is 0
    // - (-10) = 10 instead of 4.
    EXPECT_EQ(bounds(*far), (Box{-10, -10, 10, 10}));
}

TEST_F(MasklistTest, AddResolvesTheParentGroupAndMergesCollisionGroups) {
    // The actor below is in group 5, and a member with INHERIT_ID takes that number when it is
    // added. Its partners 1, 3 and 0 are merged first; group 0 then brings 3, already present, and
    // 4. Hence 1, 3, 0, 4 in order of first appearance, without duplicates.
    GameModel::instance->groupsCollidesWith = {{5, {1, 3, 0}}, {0, {3, 4}}};
    auto list = std::make_shared<Masklist>(std::vector<MaskPtr>{}, actorAt(0, 0, 32, 32, 5));
    auto inherit = hitbox(8, 8, 0, 0, true, GameModel::INHERIT_ID);
    EXPECT_EQ(list->add(inherit), inherit);
    EXPECT_EQ(inherit->groupID, 5);
    list->add(hitbox(8, 8, 0, 0, true, 0));
    list->add(hitbox(8, 8, 0, 0, true, 9));  // no pairs: nothing merged
    EXPECT_EQ(list->collideTypes, (std::vector<int>{1, 3, 0, 4}));
    EXPECT_EQ(list->get_count(), 3);
}

TEST_F(MasklistTest, RemovalsByPositionAndByMask) {
    auto a = hitbox(1, 1, 0, 0), b = hitbox(1, 1, 1, 0), c = hitbox(1, 1, 2, 0);
    auto list = std::make_shared<Masklist>(std::vector<MaskPtr>{a, b, c}, actorAt(0, 0));
    // Index modulo the count; a negative remainder is nothing.
    EXPECT_EQ(list->getMask(4), b);
    EXPECT_EQ(list->getMask(-1), nullptr);
    // Position 5 wraps to 5 % 3 = 2 and removes c. The two that remain come out in reverse order,
    // b before a, so positions held from before the call no longer fit.
    list->removeAt(5);
    EXPECT_EQ(list->_masks, (std::vector<MaskPtr>{b, a}));
    EXPECT_EQ(list->get_count(), 2);
    EXPECT_EQ(c->list, nullptr);
    EXPECT_TRUE(c->parentActor());  // removeAt keeps the parent
    // Removing by mask also takes the member's parent away, unlike removeAt above.
    list->remove(a);
    EXPECT_EQ(list->_masks, (std::vector<MaskPtr>{b}));
    EXPECT_EQ(a->list, nullptr);
    EXPECT_FALSE(a->parentActor());
    EXPECT_EQ(list->remove(c), c);  // not a member: nothing
    EXPECT_EQ(list->get_count(), 1);
    list->removeAll();
    EXPECT_TRUE(list->_masks.empty());
    EXPECT_EQ(b->list, nullptr);
    EXPECT_EQ(bounds(*list), (Box{100000, 100000, -100000, -100000}));
}

TEST_F(MasklistTest, MembersThatOutliveTheirListForgetIt) {
    auto a = hitbox(1, 1, 0, 0);
    {
        auto list = std::make_shared<Masklist>(std::vector<MaskPtr>{a}, actorAt(0, 0));
        ASSERT_EQ(a->list, list.get());
    }
    // The member's pointer does not keep the list alive, so the list must clear it when it is
    // destroyed at the end of the block.
    EXPECT_EQ(a->list, nullptr);
    a->set_x(3);  // would reach the list otherwise
    EXPECT_EQ(a->_x, 3);
}

TEST_F(MasklistTest, CollideSkipsGroupsThatDoNotCollideExceptRegionsAndLists) {
    // Groups 0 and 2 do not collide; 3 collides with 0.
    (*GameModel::collisionMap)[0][2] = (*GameModel::collisionMap)[2][0] = false;
    auto first = hitbox(32, 32, 0, 0, true, 2);
    auto second = hitbox(16, 16, 16, 16, true, 3);
    auto list = std::make_shared<Masklist>(std::vector<MaskPtr>{first, second}, actorAt(100, 100));
    auto other = hitbox(32, 32, 0, 0);
    other->assignTo(actorAt(100, 100));
    // The first member covers the same area as the other mask but is passed over because of its
    // group. The second lies at 100 + 16 = 116 on both axes and is the one recorded, and lastColID
    // takes the group of the mask that was met, 0.
    ASSERT_TRUE(list->collide(*other));
    EXPECT_EQ(list->lastCheckedMask.lock(), second);
    EXPECT_EQ(boxOf(*list->lastBounds), (Box{116, 116, 16, 16}));
    EXPECT_EQ(list->lastColID, 0);

    // Regions meet every member.
    other->groupID = GameModel::REGION_ID;
    ASSERT_TRUE(list->collide(*other));
    EXPECT_EQ(list->lastCheckedMask.lock(), first);
    EXPECT_EQ(list->lastColID, -2);

    // A group beyond the table collides with nothing.
    other->groupID = 4000;
    EXPECT_FALSE(list->collide(*other));
}

TEST_F(MasklistTest, ListAgainstListRecordsOnTheOtherSide) {
    auto mover = std::make_shared<Masklist>(std::vector<MaskPtr>{hitbox(10, 10, 0, 0, true, 3)}, actorAt(0, 0));
    auto target = hitbox(10, 10, 5, 5, true, 0);
    auto wall = std::make_shared<Masklist>(std::vector<MaskPtr>{target}, actorAt(0, 0));
    // Called directly on the mover, yet the outcome is read from the argument: the wall names its
    // own member that was hit, and lastColID is the group of the mover's member, 3.
    ASSERT_TRUE(mover->collideMasklist(*wall));
    EXPECT_EQ(wall->lastCheckedMask.lock(), target);
    EXPECT_EQ(wall->lastColID, 3);
    // The member's own record, which the mover's test does not write.
    EXPECT_EQ(boxOf(*wall->lastBounds), (Box{0, 0, 10, 10}));
}

TEST_F(MasklistTest, AssignToCarriesTheParentToEveryMember) {
    auto a = hitbox(4, 4, 0, 0);
    // The list is built before it has a parent, so the member gets its parent only through the
    // later assignTo.
    auto list = std::make_shared<Masklist>(std::vector<MaskPtr>{a}, nullptr);
    auto actor = actorAt(7, 7);
    list->assignTo(actor);
    EXPECT_EQ(a->parentActor(), actor);
    EXPECT_EQ(list->parentActor(), actor);
}

TEST_F(MasklistTest, ByNameFromAList) {
    auto a = hitbox(4, 4, 1, 2);
    // The arguments stand in constructor order, with the members wrapped in a script array that
    // has to be turned into the list's vector of masks.
    std::vector<rt::Dynamic> args{rt::Array::of({rt::Dynamic(a)}), rt::Dynamic(actorAt(0, 0))};
    auto list = rt::ClassRegistry::instance().createInstance("com.tessary.models.collision.Masklist", args);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getFieldByName("count").toInt(), 1);
    EXPECT_EQ(list->getFieldByName("_masks").asArray()->length(), 1);
}

TEST(CollisionInfoPool, ARecycledRecordComesBackAsItWent) {
    // The pool is static, so it is cleared first; otherwise a record left by earlier code could be
    // handed out here with old values.
    col::CollisionInfo::resetStatics();
    auto info = col::CollisionInfo::getCollisionInfo();
    EXPECT_TRUE(info->solidCollision);
    info->min = -3;
    info->max = 8;
    info->solidCollision = false;
    // Recycling keeps the record's contents, so whoever takes it from the pool gets the old min,
    // max and solidCollision back and has to call reset() for a fresh start.
    col::CollisionInfo::recycle(info);
    auto again = col::CollisionInfo::getCollisionInfo();
    EXPECT_EQ(again, info);
    EXPECT_EQ(again->min, -3);
    EXPECT_FALSE(again->solidCollision);
    EXPECT_TRUE(col::CollisionInfo::infoArray.empty());
    EXPECT_NE(col::CollisionInfo::getCollisionInfo(), info);
    again->reset();
    EXPECT_EQ(again->max, 0);
    EXPECT_TRUE(again->solidCollision);
}

TEST_F(MasklistTest, ProjectMaskSpansTheParentBoxAboutItsOffset) {
    auto mask = std::make_shared<col::Mask>();
    auto actor = actorAt(0, 0, 20, 10);
    actor->currOffset->x = 5;
    actor->currOffset->y = 5;
    mask->assignTo(actor);
    col::CollisionInfo info;
    // The offset of 5 is subtracted from the box, which then spans x from -5 to 15 and y from -5
    // to 5. The axis (1, 1) is used without normalizing, so its range runs from -5 - 5 = -10 to 15
    // + 5 = 20.
    mask->projectMask(fw::Point(1, 0), info);
    EXPECT_EQ(info.min, -5);
    EXPECT_EQ(info.max, 15);
    mask->projectMask(fw::Point(1, 1), info);
    EXPECT_EQ(info.min, -10);
    EXPECT_EQ(info.max, 20);
}

}  // namespace

}  // namespace masklist_test
