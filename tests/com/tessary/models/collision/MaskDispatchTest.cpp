/*
 * Checks how a collision between two masks is routed by their classes, and which side keeps the
 * record of it. A 5 by 5 table holds the expected outcome for each ordered pair, and make() builds
 * both sides with a marker in lastBounds so that a write shows. The later tests look closer at
 * single routes: the boxes recorded by base and overriding tests, the trace from a grid against a
 * pixel mask, error texts, edge contact and offsets from the parent. The last test uses no fixture
 * and reaches the classes by name through the registry.
 */
#include "com/tessary/models/collision/Grid.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/collision/Mask.h"
#include "com/tessary/models/collision/Masklist.h"
#include "com/tessary/models/collision/Pixelmask.h"
#include "framework/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/collision/MaskFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace mask_dispatch_test {

namespace col = com::tessary::models::collision;
using col::Mask;
using col::MaskPtr;
using testsupport::Box;
using testsupport::boxOf;
using testsupport::pointOf;

namespace {

const char* const kGridTrace =
    "Pixelmasks will not work in targets other than flash due to hittest not being implemented in openfl.";

// The order ties three things together: the table test casts its loop counters to Kind and uses
// the same numbers to index kKindNames and the rows and columns of kTable. A new kind has to take
// the same position in all of them.
enum Kind { M, H, G, P, L };
const char* const kKindNames[] = {"Mask", "Hitbox", "Grid", "Pixelmask", "Masklist"};

// What a.collide(b) gives, and which sides' lastBounds the test wrote.
struct Cell {
    // Both write flags can be false while result is true, as for a grid against a bare mask: the
    // overlap is reported, but neither side's lastBounds changes.
    bool result;
    bool aWrote;
    bool bWrote;
};

// Rows a, columns b, in the order Mask, Hitbox, Grid, Pixelmask, Masklist.
// Every box lies on (0, 0, 32, 32) and the grid's cell (0, 0) is solid, so
// only the route through the tables decides.
const Cell kTable[5][5] = {
    // Mask: its own box test, else the other side's.
    {{true, true, false}, {true, false, true}, {true, false, false}, {false, false, false}, {true, false, true}},
    // Hitbox.
    {{true, true, false}, {true, true, false}, {true, false, true}, {false, false, false}, {true, false, true}},
    // Grid: no entry for another grid either way; pixel masks only trace.
    {{true, false, false}, {true, true, false}, {false, false, false}, {false, false, false}, {true, true, true}},
    // Pixelmask: never overlaps.
    {{false, false, false}, {false, false, false}, {false, false, false}, {false, false, false}, {false, false, false}},
    // Masklist: its own collide over its hitbox member.
    {{true, true, false}, {true, true, false}, {true, true, true}, {false, false, false}, {true, true, true}},
};

class MaskDispatch : public testsupport::MaskFixture {
protected:
    // Each call makes its own parent at (0, 0), so the two sides of a pair never share an actor.
    // The -7 marker goes in last, after the parent is assigned, so that only a later collide can
    // replace it. For a list the marker sits on the list itself and not on its member.
    MaskPtr make(Kind kind) {
        auto parent = actorAt(0, 0);
        MaskPtr mask;
        switch (kind) {
            case M: mask = std::make_shared<Mask>(); break;
            case H: mask = std::make_shared<col::Hitbox>(32, 32); break;
            case G: {
                auto grid = std::make_shared<col::Grid>(64, 64, 32, 32);
                grid->setTile(0, 0, true);
                mask = grid;
                break;
            }
            case P: mask = std::make_shared<col::Pixelmask>(rt::Dynamic(std::make_shared<fw::BitmapData>(32, 32))); break;
            case L: {
                auto list = std::make_shared<col::Masklist>(std::vector<MaskPtr>{}, parent);
                list->add(std::make_shared<col::Hitbox>(32, 32));
                mask = list;
                break;
            }
        }
        mask->assignTo(parent);
        mask->lastBounds->setTo(-7, -7, -7, -7);
        return mask;
    }

    // Looks at x and width only, so a recorded box that had -7 in both would pass for no write at
    // all.
    static bool untouched(const Mask& m) { return m.lastBounds->x == -7 && m.lastBounds->width == -7; }
};

TEST_F(MaskDispatch, FiveByFiveTable) {
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 5; ++b) {
            SCOPED_TRACE(std::string(kKindNames[a]) + " against " + kKindNames[b]);
            // Both masks are built anew for each cell, because a record left by one pair would
            // count as a write in the next. With a = 1 and b = 2, a hitbox tests a grid: the
            // result is true, the hitbox keeps its marker and the grid loses it.
            auto ma = make(static_cast<Kind>(a));
            auto mb = make(static_cast<Kind>(b));
            const Cell& want = kTable[a][b];
            EXPECT_EQ(ma->collide(*mb), want.result);
            EXPECT_EQ(!untouched(*ma), want.aWrote);
            EXPECT_EQ(!untouched(*mb), want.bWrote);
        }
    }
}

TEST_F(MaskDispatch, AnOverrideIsReachedThroughTheBaseEntry) {
    // Mask's constructor made the "Mask" entry; a hitbox answers it with its
    // own test, which records its parent's box moved on by its own size.
    auto box = make(H);
    auto bare = make(M);
    ASSERT_TRUE(box->collide(*bare));
    EXPECT_EQ(boxOf(*box->lastBounds), (Box{32, 32, 32, 32}));
    EXPECT_EQ(box->lastCheckedMask.lock(), box);
    // The bare mask has no entry for hitboxes, so the other order ends there too.
    box->lastBounds->setTo(0, 0, 0, 0);
    // The record was zeroed just before this call, so the box checked next can only come from the
    // reversed order and not from the first collide.
    ASSERT_TRUE(bare->collide(*box));
    EXPECT_EQ(boxOf(*box->lastBounds), (Box{32, 32, 32, 32}));
    // Two bare masks: the parent's own box.
    auto other = make(M);
    // With no override involved the record is not shifted: it starts at (0, 0), where the hitbox
    // above recorded (32, 32) for a parent in the same place.
    ASSERT_TRUE(bare->collide(*other));
    EXPECT_EQ(boxOf(*bare->lastBounds), (Box{0, 0, 32, 32}));
    EXPECT_EQ(bare->lastCheckedMask.lock(), bare);
}

TEST_F(MaskDispatch, GridAgainstPixelmaskTracesOnEveryTest) {
    auto grid = make(G);
    auto pixels = make(P);
    // Capturing starts after both masks are built, so the two expected lines come from the two
    // collide calls alone, one for each order.
    rt::TraceCapture traces;
    EXPECT_FALSE(grid->collide(*pixels));
    EXPECT_FALSE(pixels->collide(*grid));
    ASSERT_EQ(traces.texts(), (std::vector<std::string>{kGridTrace, kGridTrace}));
    EXPECT_EQ(traces.lines()[0].pos.methodName, "collidePixelmask");
}

// The answer is false, yet the scratch point and rectangle are still filled in. The point adds the
// mask's own offset to its parent's position, 5 + 2 = 7, and the rectangle is the hitbox's box,
// moved down to y = 9 by its parent.
TEST_F(MaskDispatch, PixelmaskRecordsWhereItWouldHaveLooked) {
    auto pixels = std::dynamic_pointer_cast<col::Pixelmask>(make(P));
    auto box = make(H);
    pixels->parentActor()->colX = 5;
    pixels->_x = 2;
    box->parentActor()->colY = 9;
    EXPECT_FALSE(box->collide(*pixels));
    EXPECT_EQ(pointOf(*pixels->_point), (Box{7, 0}));
    EXPECT_EQ(boxOf(*pixels->_rect), (Box{0, 9, 32, 32}));
    EXPECT_EQ(pixels->threshold, 1);
}

TEST_F(MaskDispatch, FailureTexts) {
    auto detached = std::make_shared<col::Hitbox>();
    auto other = make(H);
    try {
        detached->collide(*other);
        // Without this line a call that returns normally would skip the catch block and let the
        // test pass. The loops below rely on the same guard.
        ADD_FAILURE() << "no throw";
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(e.message(), "Mask must be attached to a parent Entity");
    }
    // Each row has a single zero, in a different position each time, so all four sizes are shown
    // to be checked independently.
    for (auto sizes : std::vector<std::array<int, 4>>{{0, 10, 5, 5}, {10, 0, 5, 5}, {10, 10, 0, 5}, {10, 10, 5, 0}}) {
        try {
            std::make_shared<col::Grid>(sizes[0], sizes[1], sizes[2], sizes[3]);
            ADD_FAILURE() << "no throw";
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), "Illegal Grid, sizes cannot be 0.");
        }
    }
    // Three kinds of unusable source: an empty value, a string, and an object of a class that is
    // not an image. All of them have to end in the same message.
    for (auto source : {rt::Dynamic(), rt::Dynamic("image"), rt::Dynamic(std::make_shared<col::Hitbox>())}) {
        try {
            col::Pixelmask mask(source);
            ADD_FAILURE() << "no throw";
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), "Invalid Pixelmask source image.");
        }
    }
}

// Here the mask being asked does have a parent and the argument lacks one, the reverse of the
// detached case above. Only the exception type is checked, not its text.
TEST_F(MaskDispatch, TheOtherSideWithoutParentIsANullReferenceNotACrash) {
    auto box = make(H);
    auto detached = std::make_shared<col::Hitbox>(32, 32);
    EXPECT_THROW(box->collide(*detached), rt::ScriptError);
}

TEST_F(MaskDispatch, HitboxesSharingAnEdgeDoNotOverlap) {
    struct Case {
        double bx, by;
        bool overlap;
    };
    // a is (0, 0, 32, 32); b is 32 x 32 at (bx, by).
    const Case cases[] = {
        {32, 0, false}, {0, 32, false}, {32, 32, false}, {-32, 0, false}, {0, -32, false},
        {31.5, 0, true}, {0, 31.9, true}, {-31, -31, true}, {0, 0, true},
    };
    // Contact needs a real overlap on both axes. At bx = 32 the left edge of b meets the right
    // edge of a and nothing is shared, while at 31.5 half a unit is. Both orders are tried because
    // the answer must not depend on which side asks.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bx) + "," + std::to_string(c.by));
        auto a = make(H);
        auto b = make(H);
        b->parentActor()->colX = c.bx;
        b->parentActor()->colY = c.by;
        EXPECT_EQ(a->collide(*b), c.overlap);
        EXPECT_EQ(b->collide(*a), c.overlap);
    }
}

TEST_F(MaskDispatch, HitboxBoxIsItsOffsetFromTheParent) {
    auto a = std::make_shared<col::Hitbox>(10, 10, 20, 5);
    a->assignTo(actorAt(100, 100));
    auto b = std::make_shared<col::Hitbox>(10, 10);
    b->assignTo(actorAt(125, 110));
    // The first box is (100 + 20, 100 + 5), 10 by 10, so it ends at (130, 115). The second starts
    // at (125, 110) and overlaps it by 5 each way. Moving the second to y = 115 below leaves the
    // edges just touching, which is a miss.
    ASSERT_TRUE(a->collide(*b));
    EXPECT_EQ(boxOf(*a->lastBounds), (Box{120, 105, 10, 10}));
    b->parentActor()->colY = 115;
    EXPECT_FALSE(a->collide(*b));
    // A failed test leaves the last record alone.
    EXPECT_EQ(boxOf(*a->lastBounds), (Box{120, 105, 10, 10}));
}

TEST(MaskByName, ClassesAreMadeEmptyAndKnowTheirNames) {
    auto& registry = rt::ClassRegistry::instance();
    for (const char* name : {"Mask", "Hitbox", "Grid", "Pixelmask", "Masklist"}) {
        const std::string full = std::string("com.tessary.models.collision.") + name;
        auto mask = registry.createEmptyInstance(full);
        ASSERT_TRUE(mask) << full;
        EXPECT_EQ(mask->getFieldByName("_class").toString(), full);
        EXPECT_TRUE(mask->getFieldByName("_check").asMap());
    }
    auto box = registry.createEmptyInstance("com.tessary.models.collision.Hitbox");
    EXPECT_EQ(box->getFieldByName("width").toInt(), 1);
    // The write goes through the property x but is read back from the field _x, so this shows that
    // setting by name reaches the stored offset as well as returning the value.
    EXPECT_EQ(box->setFieldByName("x", 4).toInt(), 4);
    EXPECT_EQ(box->getFieldByName("_x").toInt(), 4);
    EXPECT_EQ(box->getFieldByName("lastColID").toInt(), -1);
    EXPECT_TRUE(box->getFieldByName("solid").toBool());
}

}  // namespace

}  // namespace mask_dispatch_test
