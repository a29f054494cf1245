// The on-screen joystick on the real stage path: touches from the dummy
// window reach its stage listeners; its images come from generated PNGs.
#include "com/tessary/models/Joystick.h"

#include "com/tessary/Engine.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/events/MouseEvent.h"
#include "framework/geom/Rectangle.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/content/ImageAssets.h"
#include "support/engine/WindowInputRig.h"

#include <gtest/gtest.h>

namespace joystick_test {

using com::tessary::Engine;
using com::tessary::models::Joystick;
using K = fw::WindowEvent::Kind;

namespace {

// The worked directions: right of the centre and below it.
constexpr double RIGHT = 360.0000000051448;
// Checks against these use EXPECT_DOUBLE_EQ, so the constants carry the inexact result of the
// joystick's own degree conversion instead of a round 360 or 90. A touch due right reads as about
// 360, not 0.
constexpr double BELOW = 89.99999999742762;

class JoystickTest : public ::testing::Test {
protected:
    // Image sizes fix the radii the tests count on: the 128 px ring has radius 64 and the 48 px
    // knob radius 24, so the knob's centre has 64 - 24 = 40 px of room. Distances are fractions of
    // those 40 px.
    JoystickTest() {
        images.add("assets/data/outer-joystick.png", fw::BitmapData(128, 128, true, 0xFF0000FFu));
        images.add("assets/data/inner-joystick.png", fw::BitmapData(48, 48, true, 0xFFFF0000u));
        images.add("assets/data/outer-joystick@4x.png", fw::BitmapData(256, 256, true, 0xFF0000FFu));
        images.add("assets/data/inner-joystick@4x.png", fw::BitmapData(96, 96, true, 0xFFFF0000u));
        images.install();
        Engine::SCALE = 1;
        Engine::screenScaleX = Engine::screenScaleY = 1;
        Engine::screenOffsetX = Engine::screenOffsetY = 0;
        // The joystick map and its settings are static and outlive a test, so they are cleared
        // before and after each one.
        Joystick::resetStatics();
    }
    // This body runs before the members are destroyed, so the joysticks are dropped while the
    // rig's stage still exists.
    ~JoystickTest() override {
        Joystick::resetStatics();
        Engine::SCALE = 1;
        Engine::screenScaleX = Engine::screenScaleY = 0;
        Engine::screenOffsetX = Engine::screenOffsetY = 0;
    }

    // Needs an addJoystick first: joystickMap is null after resetStatics or stop.
    static std::shared_ptr<Joystick> get(int id) { return Joystick::joystickMap->get(id).as<Joystick>(); }
    // The position is in stage pixels, which equal root pixels while the screen scale is 1 and the
    // offset 0.
    void touch(K kind, long long finger, double x, double y) { rig.finger(kind, finger, x, y); }
    // Sums touch and mouse listeners alike, so a test can compare totals without knowing which
    // kind a joystick registers.
    int stageListeners() const {
        int n = 0;
        for (const char* type : {"touchBegin", "touchMove", "touchEnd", "mouseDown", "mouseMove", "mouseUp"}) n += rig.stage->listenerCount(type);
        return n;
    }

    testsupport::ImageAssets images;
    testsupport::WindowInputRig rig;
};

// With 40 px of room, a press 40 px right gives 40 / 40 = 1 and one 30 px below gives 30 / 40 =
// 0.75. A press that is not taken leaves distance 0 and the knob centred.
TEST_F(JoystickTest, APressInsideTheRingIsTakenWithItsDistanceAndDirection) {
    const struct {
        double x, y;
        bool taken;
        double distance, direction, knobX, knobY;
    } cases[] = {
        {140, 100, true, 1, RIGHT, 140, 100},
        {100, 130, true, 0.75, BELOW, 100, 130},
        {170, 100, false, 0, 0, 100, 100},  // 70 px out, past the ring's 64
    };
    // Each pass adds id 1 again without removing it, so get(1) is called afterwards to look at the
    // joystick now in the map.
    for (const auto& c : cases) {
        Joystick::addJoystick(1, 100, 100);
        auto j = get(1);
        // Without a second argument this reads the knob's radius; false reads the ring's. In
        // setJoystickRadius true sets the ring and false the knob.
        ASSERT_EQ(Joystick::getJoystickRadius(1), 24);
        ASSERT_EQ(Joystick::getJoystickRadius(1, false), 64);
        touch(K::FingerDown, 7, c.x, c.y);
        EXPECT_EQ(Joystick::isJoystickPressed(1), c.taken) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(Joystick::getJoystickDisDir(1), c.distance);
        EXPECT_DOUBLE_EQ(Joystick::getJoystickDisDir(1, false), c.direction);
        // An image's x and y are its top left corner; adding the knob's radius of 24 gives its
        // centre.
        EXPECT_DOUBLE_EQ(j->innerImage->get_x() + 24, c.knobX);
        EXPECT_DOUBLE_EQ(j->innerImage->get_y() + 24, c.knobY);
        // Sent for the press that was not taken too, so no finger is still down in the next case.
        touch(K::FingerUp, 7, c.x, c.y);
    }
}

TEST_F(JoystickTest, TheKnobFollowsItsOwnTouchWithinTheRingAndComesBackOnRelease) {
    Joystick::addJoystick(1, 100, 100);
    // This is the direction read back once the joystick is released, in place of the last one
    // steered.
    Joystick::setDefaultDirection(1, 90);
    // The ring is to show at alpha 0.5 during a press only; after the release it is checked to be
    // back at 1.
    Joystick::setJoystickAlpha(1, true, 0.5, false);
    auto j = get(1);
    touch(K::FingerDown, 3, 140, 100);
    EXPECT_EQ(j->outerImage->get_alpha(), 0.5);
    // The finger is now 200 px out, well past the ring's 64. A touch once taken goes on steering,
    // and the knob stops at its 40 px limit.
    touch(K::FingerMove, 3, 300, 100);
    EXPECT_NEAR(j->innerImage->get_x() + 24, 140, 1e-9) << "40 px right of the centre";
    EXPECT_NEAR(j->innerImage->get_y() + 24, 100, 1e-9);
    EXPECT_EQ(Joystick::getJoystickDisDir(1), 1);

    // A second finger neither takes the joystick nor moves or ends it.
    touch(K::FingerDown, 4, 100, 130);
    touch(K::FingerMove, 4, 100, 110);
    touch(K::FingerUp, 4, 100, 110);
    EXPECT_TRUE(Joystick::isJoystickPressed(1));
    // Had finger 4 been followed, its move to 10 px below the centre would read 10 / 40 = 0.25 and
    // a direction near 90.
    EXPECT_EQ(Joystick::getJoystickDisDir(1), 1);
    EXPECT_DOUBLE_EQ(Joystick::getJoystickDisDir(1, false), RIGHT);

    touch(K::FingerUp, 3, 300, 100);
    EXPECT_FALSE(Joystick::isJoystickPressed(1));
    EXPECT_EQ(Joystick::getJoystickDisDir(1), 0);
    EXPECT_EQ(Joystick::getJoystickDisDir(1, false), 90);
    // The knob is centred again: 100 - 24 = 76.
    EXPECT_EQ(j->innerImage->get_x(), 76);
    EXPECT_EQ(j->outerImage->get_alpha(), 1);

    // The mouse is touch 0.
    j->onMouseDown(std::make_shared<fw::MouseEvent>(fw::MouseEvent::MOUSE_DOWN, 100, 130));
    EXPECT_EQ(j->joystickTouchID, 0);
    EXPECT_DOUBLE_EQ(Joystick::getJoystickDisDir(1), 0.75);
    // The release is at (0, 0), far outside the ring, and still ends the press.
    j->onMouseUp(std::make_shared<fw::MouseEvent>(fw::MouseEvent::MOUSE_UP, 0, 0));
    EXPECT_FALSE(Joystick::isJoystickPressed(1));
}

TEST_F(JoystickTest, RadiiAndCentreInGameUnitsAndImagesByAssetScale) {
    // resetStatics left no map here, so the static queries must answer without one.
    EXPECT_FALSE(Joystick::isJoystickPressed(5)) << "before any joystick";
    EXPECT_EQ(Joystick::getJoystickRadius(5), 0);
    Joystick::setJoystickRadius(5, true, 10);  // an unknown id changes nothing

    // Set before addJoystick, which picks the images and scales the centre by it.
    Engine::SCALE = 3;
    Joystick::addJoystick(2, 50, 40);
    // The @4x ring is 256 px wide, so its radius is 128 image pixels, or 128 / 3 game units.
    EXPECT_DOUBLE_EQ(Joystick::getJoystickRadius(2, false), 128.0 / 3) << "the @4x ring";
    EXPECT_DOUBLE_EQ(Joystick::getJoystickRadius(2), 48.0 / 3);
    // Fields hold scaled pixels, 50 * 3 = 150, while the static getters divide by SCALE again.
    EXPECT_EQ(get(2)->center->x, 150);
    EXPECT_EQ(Joystick::getJoystickCenter(2), 50);
    EXPECT_EQ(Joystick::getJoystickCenter(2, false), 40);

    Joystick::setJoystickRadius(2, true, 30);
    EXPECT_EQ(get(2)->outerRadius, 90);
    // Null counts as true and sets the ring: 20 * 3 = 60.
    Joystick::setJoystickRadius(2, std::nullopt, 20);
    EXPECT_EQ(get(2)->outerRadius, 60);
    Joystick::setJoystickRadius(2, false, 5);
    EXPECT_EQ(get(2)->innerRadius, 15);
}

TEST_F(JoystickTest, MissingImagesAreTracedAndLeaveAJoystickThatStillAnswers) {
    Joystick::addJoystick(1, 100, 100);
    {
        rt::TraceCapture traces;
        Joystick::setJoystickImage(1, "no-ring", true);
        Joystick::setJoystickImage(1, "no-knob", false);
        // Asserted, not expected, because the next line indexes the list.
        ASSERT_EQ(traces.texts().size(), 2u);
        EXPECT_NE(traces.texts()[0].find("assets/data/no-ring.png"), std::string::npos);
    }
    EXPECT_EQ(Joystick::getJoystickRadius(1), 0);
    EXPECT_EQ(Joystick::getJoystickRadius(1, false), 0);
    EXPECT_EQ(rig.rootSprite->get_numChildren(), 2) << "the old images went";
    touch(K::FingerDown, 0, 100, 100);
    EXPECT_TRUE(Joystick::isJoystickPressed(1));
    EXPECT_EQ(Joystick::getJoystickDisDir(1), 0) << "no room to move is distance 0, not 0 / 0";
    // Both radii are 0, so there is no room at all and any step off the centre counts as full
    // distance.
    touch(K::FingerMove, 0, 120, 100);
    EXPECT_EQ(Joystick::getJoystickDisDir(1), 1);
}

TEST_F(JoystickTest, AScaledLetterboxedPictureIsHitWhereItIsDrawn) {
    Engine::screenScaleX = Engine::screenScaleY = 2;
    Engine::screenOffsetX = 100;
    Joystick::addJoystick(1, 100, 100);
    EXPECT_EQ(Joystick::viewOffsetX, 100);
    // Root (100, 100) is drawn at stage (100 * 2 + 100, 100 * 2).
    touch(K::FingerDown, 0, 300, 200);
    // Taken as root coordinates, (300, 200) would lie about 224 px from the centre and miss the
    // ring, so the press proves the conversion.
    EXPECT_TRUE(Joystick::isJoystickPressed(1));
    EXPECT_EQ(Joystick::getJoystickDisDir(1), 0);
    touch(K::FingerMove, 0, 300 + 2 * 20, 200);
    // 40 stage px / 2 = 20 root px, and 20 / 40 = 0.5.
    EXPECT_DOUBLE_EQ(Joystick::getJoystickDisDir(1), 0.5) << "20 root px right";
}

TEST_F(JoystickTest, AShowWherePressedJoystickJumpsToAPressInItsRegion) {
    Joystick::addJoystick(3, 0, 0, Joystick::showWherePressed, 0, 300, 200, 340, true);
    auto j = get(3);
    EXPECT_FALSE(j->outerImage->get_visible());
    // Properties 1 to 4 are the region's x, y, width and height. Here it spans x 0 to 200 and y
    // 300 to 640.
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(3, 1), 0);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(3, 2), 300);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(3, 3), 200);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(3, 4), 340);

    touch(K::FingerDown, 1, 201, 400);
    EXPECT_FALSE(Joystick::isJoystickPressed(3)) << "right of the region";
    touch(K::FingerUp, 1, 201, 400);
    touch(K::FingerDown, 1, 200, 400);  // on its edge
    EXPECT_TRUE(Joystick::isJoystickPressed(3));
    EXPECT_TRUE(j->outerImage->get_visible());
    // The ring is centred on the press, so its left edge is at 200 - 64 = 136.
    EXPECT_EQ(j->outerImage->get_x(), 200 - 64);
    touch(K::FingerUp, 1, 200, 400);
    EXPECT_FALSE(j->innerImage->get_visible());
    EXPECT_EQ(Joystick::getJoystickCenter(3), 200) << "stays where it was pressed";
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(1, 1), 0) << "no such joystick";
}

TEST_F(JoystickTest, RemovingAndAddingAgainLeavesNoListenerOrImageBehind) {
    // Counts are taken relative to what the rig itself has put on the stage and the root.
    const int before = stageListeners();
    auto root = rig.rootSprite;
    const int children = root->get_numChildren();
    Joystick::addJoystick(1, 100, 100);
    const int withOne = stageListeners();
    EXPECT_EQ(withOne, before + 3);
    EXPECT_EQ(root->get_numChildren(), children + 2);
    // A weak pointer, as a strong one would itself keep the removed joystick alive and hide a
    // leak.
    std::weak_ptr<Joystick> first = get(1);
    // One listener or image left per round would put the totals off by 100.
    for (int i = 0; i < 100; ++i) {
        Joystick::removeJoystick(1);
        Joystick::addJoystick(1, 100, 100);
    }
    EXPECT_EQ(stageListeners(), withOne);
    EXPECT_EQ(root->get_numChildren(), children + 2);
    EXPECT_TRUE(first.expired()) << "nothing keeps a removed joystick";

    // A removed joystick no longer follows touches.
    Joystick::removeJoystick(1);
    EXPECT_EQ(stageListeners(), before);
    EXPECT_FALSE(Joystick::isJoystickPressed(1));
}

TEST_F(JoystickTest, StopDropsTheMapAndResetStaticsPutsTheStaticsBack) {
    Joystick::addJoystick(1, 100, 100);
    Joystick::addJoystick(2, 300, 100);
    get(1)->stop();
    // Stopping one joystick drops the map for all, joystick 2 included. The pointer returned by
    // get keeps joystick 1 alive until its stop returns.
    EXPECT_EQ(Joystick::joystickMap, nullptr);
    EXPECT_FALSE(Joystick::initialized);
    EXPECT_FALSE(Joystick::isJoystickPressed(2));
    Joystick::addJoystick(4, 100, 100);
    EXPECT_TRUE(Joystick::initialized);
    Joystick::showWherePressed = 7;
    Joystick::resetStatics();
    EXPECT_EQ(Joystick::showWherePressed, 1);
    EXPECT_EQ(Joystick::joystickMap, nullptr);
}

TEST_F(JoystickTest, ReachedByNameWithItsDefaults) {
    const rt::ClassInfo* info = rt::ClassRegistry::instance().resolveClass("com.tessary.models.Joystick");
    ASSERT_NE(info, nullptr);
    info->getStaticFunction("addJoystick")->call({5, 100, 100});
    EXPECT_EQ(info->getStaticFunction("getJoystickRadius")->call({5}).toFloat(), 24);
    EXPECT_EQ(info->getStaticFunction("getJoystickRadius")->call({5, false}).toFloat(), 64);
    // A null Dynamic plays the part of std::nullopt, so the ring is set; SCALE is 1 and 40 stays
    // 40.
    info->getStaticFunction("setJoystickRadius")->call({5, rt::Dynamic(), 40});
    EXPECT_EQ(get(5)->outerRadius, 40);
    EXPECT_TRUE(info->getStatic("initialized").value.toBool());
    EXPECT_EQ(info->getStatic("fixedCenter").value.toInt(), 0);
    auto j = get(5);
    EXPECT_EQ(j->getFieldByName("innerRadius").toFloat(), 24);
    auto onBegin = j->getFieldByName("onBegin").asFunction();
    ASSERT_NE(onBegin, nullptr);
    // The arguments are x, y and the touch id; the point is 30 px below the centre, inside the
    // ring.
    onBegin->call({100, 130, 2});
    EXPECT_EQ(j->getFieldByName("joystickTouchID").toInt(), 2);
    EXPECT_TRUE(j->getFieldByName("isPressed").toBool());
}

}  // namespace

}  // namespace joystick_test
