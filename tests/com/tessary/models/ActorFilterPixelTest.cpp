// An actor's colour filters as the screen shows them under Xvfb: one
// filter alone, two combined, none after clearFilters. Skipped without a
// display.

#include "com/tessary/models/Actor.h"

#include "com/tessary/models/PhysicsMode.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "support/GlPixelTest.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace actor_filter_pixel_test {

namespace {

using com::tessary::models::Actor;
using rt::Dynamic;

// Twenty values, row by row for red, green, blue and alpha: four weights and then an offset on the
// scale of 0 to 255.
Dynamic filter(const std::vector<double>& values) {
    auto list = rt::Array::make();
    for (double v : values) list->push(v);
    return Dynamic(std::make_shared<fw::ColorMatrixFilter>(list));
}

class ActorFilterPixelTest : public testsupport::GlPixelTest {};

TEST_F(ActorFilterPixelTest, OneFilterShowsAloneAndTwoShowTheirCombination) {
    testsupport::ActorRig rig;
    // The frame is one flat colour, red 128, green 64 and blue 32, so any pixel inside it shows
    // the filter's arithmetic directly.
    auto anim = testsupport::ActorRig::animation(1, "a", 16, 16, 1, -1, -1, 0xFF804020);
    Actor::Args a;
    a.sprite = testsupport::ActorRig::sprite({anim});
    a.physicsMode = com::tessary::models::PhysicsMode::SIMPLE_PHYSICS;
    a.x = 24;
    a.y = 24;
    auto actor = rig.make(a);
    // The actor is driven by hand here: this call and the matrix rebuild below get it ready before
    // it goes on the stage.
    actor->showAnimationFrame(false);
    actor->updateDrawingMatrix();
    stage_->addChild(actor);

    // Half red; then red offset 100 and double green.
    const Dynamic half = filter({0.5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    const Dynamic lift = filter({0.5, 0, 0, 0, 100, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    struct Row {
        const char* what;
        std::vector<Dynamic> filters;
        bool clearFirst;
        std::uint32_t want;
    };
    // Rows that do not clear first build on the filter the row before them left, so their order
    // matters. In the fourth row red is 32 + 50 = 82, which is 0x52, because the half filter from
    // the third row is still in place.
    const Row rows[] = {
        {"unfiltered", {}, true, 0xFF804020},
        {"one filter", {lift}, false, 0xFFA48020},             // 0.5 x 128 + 100, 2 x 64
        {"cleared, then one", {half}, true, 0xFF404020},       // 0.5 x 128
        {"a second on the kept one", {lift}, false, 0xFF528020},  // 0.25 x 128 + 0.5 x 100
        {"two in one list", {half, lift}, true, 0xFF528020},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.clearFirst) actor->clearFilters();
        auto list = rt::Array::make();
        for (const Dynamic& f : row.filters) list->push(f);
        actor->setFilter(list);
        renderStage();
        EXPECT_TRUE(near(pixel(24, 24), row.want));
        // This point lies outside the frame. It must stay black even with the red offset of 100,
        // which would show here if the filter reached beyond the actor.
        EXPECT_TRUE(near(pixel(4, 4), 0xFF000000)) << "the background is not filtered";
    }
    // The stage belongs to the fixture and outlives this test's rig, so the actor is taken off
    // before the rig goes out of scope.
    stage_->removeChild(actor);
}

}  // namespace

}  // namespace actor_filter_pixel_test
