// The actor's display operations on real scene layers: its layer and the
// screen anchor, its place among the actors of the layer, drawing on and
// off, its frame drawn into a drawing context, attached images,
// colour-matrix filters and blend modes, directly and by name.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/graphics/BitmapWrapper.h"
#include "com/tessary/graphics/ColorMatrixShader.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/utils/ColorMatrix.h"
#include "com/tessary/utils/Utils.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BlendMode.h"
#include "framework/display/Graphics.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace actor_display_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::scene::Layer;
using rt::Dynamic;

// The id, name and order are what the tests read back through the actor; the other arguments are
// the same for each layer made here.
std::shared_ptr<Layer> layer(int id, const std::string& name, int order) {
    return std::make_shared<Layer>(id, name, order, 1.0, 1.0, 1.0, Dynamic(), nullptr);
}

// Engine statics the drawing reads, put back afterwards.
class ActorDisplayTest : public ::testing::Test {
protected:
    // The layers are fixture members, so they already exist when this runs. The engine gets a
    // different layer for each role, so a move to the wrong one shows up in getLayer().
    void SetUp() override {
        engine().hudLayer = hud;
        engine().topLayer = front;
        engine().bottomLayer = back;
    }
    void TearDown() override {
        // ActorDrawImageTest has no TearDown of its own, so this also undoes the camera of 5 and 7
        // that one of its tests sets.
        Engine::cameraX = Engine::cameraY = 0;
        graphics::G::drawnStringCache.clear();
    }

    Engine& engine() { return *rig.harness.engine; }

    // A 20 x 10 actor with a second, 40 x 30 animation "big", on `front`.
    std::shared_ptr<Actor> actor(double x = 10, double y = 20) {
        Actor::Args a;
        a.sprite = rig.sprite({rig.animation(1, "a", 20, 10), rig.animation(2, "big", 40, 30)});
        a.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
        a.x = x;
        a.y = y;
        auto made = rig.make(a);
        // The layer move is done here, through the engine, so the tests start with a known layer
        // and with the actor inside front's actorContainer. Actors made in turn keep their order
        // there: the first one made comes before the second.
        engine().moveActorToLayer(made, front);
        return made;
    }

    // Reads front's child list from index 0 upwards. A child that is not an Actor becomes a null
    // entry instead of being left out, so a stray child makes the comparison with the wanted order
    // fail.
    std::vector<std::shared_ptr<Actor>> order() {
        std::vector<std::shared_ptr<Actor>> out;
        for (int i = 0; i < front->actorContainer->get_numChildren(); ++i)
            out.push_back(std::dynamic_pointer_cast<Actor>(front->actorContainer->getChildAt(i)));
        return out;
    }

    // Calls a method by its name, through the field lookup, so that the names are tested as well
    // as the C++ methods. An unknown name fails the expectation and gives back a null value, and
    // the test goes on.
    static Dynamic call(const std::shared_ptr<Actor>& a, const std::string& method, std::vector<Dynamic> args = {}) {
        auto f = a->getFieldByName(method).asFunction();
        EXPECT_TRUE(f) << method;
        return f ? f->call(args) : Dynamic();
    }

    testsupport::ActorRig rig;
    // The three layers differ in id, name and order, so an answer taken from the wrong layer
    // cannot pass for the right one.
    std::shared_ptr<Layer> front = layer(2, "Front", 0);
    std::shared_ptr<Layer> back = layer(1, "Back", 1);
    std::shared_ptr<Layer> hud = layer(-1, "__hud__", -1);
};

// The id, name and order are read from the layer itself. Once the actor is off its layer,
// getLayer() quietly gives null, while the three getters that need a layer to read from throw.
TEST_F(ActorDisplayTest, TheLayerIsReadThroughTheActorAndANullLayerIsANullAccess) {
    auto a = actor();
    EXPECT_EQ(a->getLayer(), front);
    EXPECT_EQ(a->getLayerID(), 2);
    EXPECT_EQ(a->getLayerName(), "Front");
    EXPECT_EQ(a->getLayerOrder(), 0);
    EXPECT_EQ(call(a, "getLayer").as<Layer>(), front);
    EXPECT_EQ(call(a, "getLayerName").toString(), "Front");

    engine().removeActorFromLayer(a, front);
    EXPECT_FALSE(a->getLayer());
    EXPECT_THROW(a->getLayerID(), rt::ScriptError);
    EXPECT_THROW(a->getLayerName(), rt::ScriptError);
    EXPECT_THROW(a->getLayerOrder(), rt::ScriptError);
}

// Anchoring moves the actor to the engine's hudLayer and keeps the layer it left in cachedLayer;
// unanchoring moves it back there and empties cachedLayer.
TEST_F(ActorDisplayTest, AnchoringToTheScreenRemembersTheFirstLayerAndUnanchoringGoesBack) {
    auto a = actor();
    a->unanchorFromScreen();
    EXPECT_EQ(a->getLayer(), front) << "not on the HUD: nothing";

    a->anchorToScreen();
    // The actor is already on the HUD here. If this call stored the current layer, cachedLayer
    // would become the HUD itself and the way back to Front would be lost.
    a->anchorToScreen();
    EXPECT_TRUE(a->isAnchoredToScreen());
    EXPECT_EQ(a->getLayer(), hud);
    // cachedLayer is a weak reference and does not keep the layer alive; here the fixture's own
    // pointer does.
    EXPECT_EQ(a->cachedLayer.lock(), front) << "the second anchor keeps the first layer";
    EXPECT_EQ(a->get_parent(), hud->actorContainer);

    // On the HUD, layer moves are refused.
    a->moveToLayer(back);
    // The engine's topLayer is front and its bottomLayer is back, neither of them the HUD, so if
    // one of these moves went through, the check below would see another layer.
    a->bringToFront();
    a->sendToBack();
    EXPECT_EQ(a->getLayer(), hud);

    call(a, "unanchorFromScreen");
    EXPECT_FALSE(call(a, "isAnchoredToScreen").toBool());
    EXPECT_EQ(a->getLayer(), front);
    EXPECT_FALSE(a->cachedLayer.lock());
}

// moveToLayer takes a Dynamic, so a script can pass it anything. A number, a display object of
// another class and null are each ignored without a throw, and the actor stays where it was.
TEST_F(ActorDisplayTest, MoveToLayerTakesOnlySceneLayersAndTheFrontAndBackMovesAreTheEngines) {
    auto a = actor();
    a->moveToLayer(Dynamic(3));
    a->moveToLayer(Dynamic(std::make_shared<fw::Sprite>()));
    a->moveToLayer(Dynamic());
    EXPECT_EQ(a->getLayer(), front);

    // The child's parent is checked as well as the layer, since the move has to take the actor out
    // of one actorContainer and put it into the other.
    call(a, "moveToLayer", {Dynamic(back)});
    EXPECT_EQ(a->getLayer(), back);
    EXPECT_EQ(a->get_parent(), back->actorContainer);
    // Where this leads is decided by the engine's topLayer, set in SetUp, and for sendToBack by
    // its bottomLayer.
    a->bringToFront();
    EXPECT_EQ(a->getLayer(), front) << "the top layer";
    a->sendToBack();
    EXPECT_EQ(a->getLayer(), back) << "the bottom layer";
}

// Index 0 is the first child of the layer's container, which moveToBottom gives; moveToTop gives
// the last index. Requests beyond either end stop at that end.
TEST_F(ActorDisplayTest, TheOrderWithinTheLayerIsClampedAndTheEndsStay) {
    auto a = actor(), b = actor(), c = actor();
    struct Row {
        const char* what;
        std::shared_ptr<Actor> who;
        // A plain function pointer is enough, because the lambdas in the table capture nothing;
        // each gets its actor from the who field.
        void (*move)(Actor&);
        std::vector<std::shared_ptr<Actor>> want;
    };
    // The rows build on each other: each starts from the order the row before it left. For
    // example, moveDown leaves {b, c, a}, so moveToTop on b gives {c, a, b}. Adding, removing or
    // swapping a row changes what the later rows must expect.
    const Row rows[] = {
        {"setZIndex(-5) is index 0", c, [](Actor& x) { x.setZIndex(-5); }, {c, a, b}},
        {"setZIndex(1000) is the last index", c, [](Actor& x) { x.setZIndex(1000); }, {a, b, c}},
        {"moveUp on the last changes nothing", c, [](Actor& x) { x.moveUp(); }, {a, b, c}},
        {"moveDown on the first changes nothing", a, [](Actor& x) { x.moveDown(); }, {a, b, c}},
        {"moveUp", a, [](Actor& x) { x.moveUp(); }, {b, a, c}},
        {"moveDown", c, [](Actor& x) { x.moveDown(); }, {b, c, a}},
        {"moveToTop", b, [](Actor& x) { x.moveToTop(); }, {c, a, b}},
        {"moveToBottom", b, [](Actor& x) { x.moveToBottom(); }, {b, c, a}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.move(*row.who);
        EXPECT_EQ(order(), row.want);
    }
    // The last row left {b, c, a}, so a stands at index 2.
    EXPECT_EQ(a->getZIndex(), 2);
    call(a, "setZIndex", {0});
    EXPECT_EQ(call(a, "getZIndex").toInt(), 0);

    engine().removeActorFromLayer(a, front);
    EXPECT_EQ(a->getZIndex(), -1) << "without a parent";
    // Without a parent there is no child list to move in. These calls have to return without a
    // throw and must not attach the actor to anything.
    a->setZIndex(3);
    a->moveUp();
    a->moveToTop();
    EXPECT_FALSE(a->get_parent());
}

// Hiding covers the whole animation map and not just the animation on show, so an actor that
// switches animation while drawing is off does not bring up a visible one.
TEST_F(ActorDisplayTest, DrawingOffHidesEveryFrameAnimationAndOnShowsThemAgain) {
    auto a = actor();
    auto other = a->animationMap->get("big").as<graphics::BitmapAnimation>();
    // If both pointers named one animation, the checks below would test the same object twice and
    // say nothing about the one not on show.
    ASSERT_TRUE(other && a->currAnimation && other != a->currAnimation);
    a->disableActorDrawing();
    EXPECT_FALSE(a->drawsImage());
    EXPECT_FALSE(a->currAnimation->get_visible());
    EXPECT_FALSE(other->get_visible());
    call(a, "enableActorDrawing");
    EXPECT_TRUE(call(a, "drawsImage").toBool());
    EXPECT_TRUE(a->currAnimation->get_visible());
    EXPECT_TRUE(other->get_visible());
}

// The G draws into a Graphics that records its commands. The tests read the bitmap, the matrix and
// the rectangle from that record, so they need no screen.
class ActorDrawImageTest : public ActorDisplayTest {
protected:
    void SetUp() override {
        ActorDisplayTest::SetUp();
        // This lives until SetUp returns, so it spans the making and resetting of the G but not
        // the test body.
        rt::TraceCapture quiet;
        g = std::make_shared<graphics::G>();
        g->graphics = target;
        g->resetGraphicsSettings();
    }

    // The drawn image's top-left corner and its turn (radians), from the
    // fill's matrix.
    struct Placed {
        double x, y, angle;
    };
    // Looks at the first command, which has to carry the fill. If nothing was drawn, or the first
    // command has no fill, the values are NaN; EXPECT_NEAR fails on NaN, so a missing image cannot
    // pass as a placed one.
    Placed placed() const {
        const auto& commands = target->commands();
        EXPECT_FALSE(commands.empty());
        if (commands.empty() || !commands[0].fill) return {NAN, NAN, NAN};
        const fw::Matrix& m = commands[0].fill->matrix;
        // For a turn, a is the cosine and b the sine. A uniform positive scale multiplies both
        // alike and drops out of the angle, so one formula serves for both asset scales.
        return {m.tx, m.ty, std::atan2(m.b, m.a)};
    }

    std::shared_ptr<fw::Graphics> target = std::make_shared<fw::Graphics>();
    std::shared_ptr<graphics::G> g;
};

TEST_F(ActorDrawImageTest, WithoutAnAnimationNothingIsDrawnAndUnturnedTheFrameFillsAtTheActorsCorner) {
    // No sprite is given, so the actor has no animation; drawImage must then leave the command
    // list empty instead of failing.
    Actor::Args none;
    none.physicsMode = models::PhysicsMode::SIMPLE_PHYSICS;
    auto bare = rig.make(none);
    g->translateToActor(bare);
    bare->drawImage(g);
    EXPECT_TRUE(target->commands().empty());

    auto a = actor(10, 20);
    a->updateDrawingMatrix();
    Engine::cameraX = 5;
    Engine::cameraY = 7;
    g->translateToActor(a);
    // Turning drawing off hides the animation, yet drawImage still records the frame. This shows
    // that a script can draw an actor that is itself hidden, and that its animation is hidden
    // again afterwards.
    a->disableActorDrawing();
    call(a, "drawImage", {Dynamic(g)});
    EXPECT_FALSE(a->currAnimation->get_visible()) << "the visibility is put back";
    ASSERT_EQ(target->commands().size(), 3u);
    EXPECT_EQ(target->commands()[0].fill->bitmap, a->getCurrentImage());
    const auto& rect = target->commands()[1];
    EXPECT_EQ(rect.kind, fw::GraphicsCommand::Kind::DrawRect);
    // The camera, at 5 and 7, is taken off the actor's colX and colY, so the rectangle is in
    // screen coordinates. Its size of 20 x 10 is that of the animation "a".
    EXPECT_EQ(rect.v[0], a->colX - 5);
    EXPECT_EQ(rect.v[1], a->colY - 7);
    EXPECT_EQ(rect.v[2], 20);
    EXPECT_EQ(rect.v[3], 10);
}

// Both senses of turn, at both asset scales: the image's corner lands where
// the drawing transform puts the frame's corner.
TEST_F(ActorDrawImageTest, TurnedEitherWayTheFrameLandsWhereTheDisplayDrawsIt) {
    for (double scale : {1.0, 2.0}) {
        for (double angle : {30.0, -30.0, 90.0}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", angle " << angle);
            // The scale is set before the actor is made, and the G gets the same value below, so
            // actor, drawing matrix and G all work at one scale in each pass.
            Engine::SCALE = scale;
            // placed() reads the first command. Without this clear, each later pass would look at
            // the fill of the very first one.
            target->clear();
            g->setAssetScale(scale);
            auto a = actor(40, 60);
            a->realAngle = angle;
            a->updateDrawingMatrix();
            g->translateToActor(a);
            a->drawImage(g);
            double wantX = 0, wantY = 0;
            // The frame bitmap's corner, through the actor's transform.
            a->transformMatrix->apply(a->currAnimation->get_x(), a->currAnimation->get_y(), wantX, wantY);
            const Placed p = placed();
            // The camera stays at 0 in this test, so the transformed corner can be compared
            // directly with the fill's position.
            EXPECT_NEAR(p.x, wantX, 1e-9);
            EXPECT_NEAR(p.y, wantY, 1e-9);
            // The factor is about pi / 180 and turns degrees into radians: 30 gives about 0.5236
            // and -30 about -0.5236, so a turn in the wrong sense fails too.
            EXPECT_NEAR(p.angle, angle * 0.01745329251994278, 1e-12);
        }
    }
    // TearDown does not touch SCALE, so the test puts it back itself.
    Engine::SCALE = 1;
}

TEST_F(ActorDisplayTest, RemovingAttachedImagesDetachesThemFromTheSharedAnchor) {
    auto a = actor();
    std::vector<graphics::BitmapWrapperPtr> images;
    for (int i = 0; i < 2; ++i) {
        auto w = std::make_shared<graphics::BitmapWrapper>(std::make_shared<fw::Bitmap>(std::make_shared<fw::BitmapData>(4, 4)));
        // The tests attach an image by hand in three steps: it shares the actor's anchor object,
        // becomes a child of the actor and is entered in attachedImages. Removal has to undo all
        // three.
        w->cacheParentAnchor = a->cacheAnchor;
        a->addChild(w);
        a->attachedImages->push(w);
        images.push_back(w);
    }
    // Keeps the list object as it is before the call, so the checks can tell a replaced list from
    // one that was emptied in place.
    auto before = a->attachedImages;
    call(a, "removeAttachedImages");
    for (const auto& w : images) {
        EXPECT_FALSE(w->get_parent());
        // The image must let go of the actor's anchor. If it kept sharing it, a later change of
        // that actor's animation would still shift an image that no longer belongs to it.
        EXPECT_EQ(w->cacheParentAnchor, utils::Utils::zero);
    }
    ASSERT_TRUE(a->attachedImages);
    EXPECT_TRUE(a->attachedImages->empty());
    EXPECT_NE(a->attachedImages, before) << "a new list";
    EXPECT_EQ(before->length(), 2) << "the old list is left as it was";
}

TEST_F(ActorDisplayTest, AttachedImagesFollowTheCurrentAnimationsCorner) {
    auto a = actor();
    auto w = std::make_shared<graphics::BitmapWrapper>(std::make_shared<fw::Bitmap>(std::make_shared<fw::BitmapData>(4, 4)));
    // The anchor is shared and not copied, so when switchAnimation changes its x and y below, the
    // image works with the new values.
    w->cacheParentAnchor = a->cacheAnchor;
    a->addChild(w);
    a->attachedImages->push(w);
    w->set_imgX(3);
    w->set_imgY(2);
    // The 20 x 10 frame's corner is (-10, -5) from the actor's origin.
    EXPECT_EQ(a->cacheAnchor->x, 10);
    EXPECT_EQ(a->cacheAnchor->y, 5);
    // An image's place is its own offset less the anchor: 3 - 10 = -7 across.
    EXPECT_EQ(w->get_x(), 3 - 10);

    a->switchAnimation("big");
    // The anchor is half the frame, so the 40 x 30 animation gives 20 and 15. The image moves to 3
    // - 20 = -17 and 2 - 15 = -13 with no call on the image itself.
    EXPECT_EQ(a->cacheAnchor->x, 20);
    EXPECT_EQ(a->cacheAnchor->y, 15);
    EXPECT_EQ(w->get_x(), 3 - 20);
    EXPECT_EQ(w->get_y(), 2 - 15);

    // An unchanged anchor leaves the images alone.
    w->set_x(99);
    // 99 is a marker. A recalculation would put x back to -17, so finding 99 shows that the
    // unchanged anchor ended the update early.
    a->updateChildrenPositions();
    EXPECT_EQ(w->get_x(), 99);
}

// The colour matrix of the actor's shader, as the 20 values of a filter.
std::vector<double> shown(const Actor& a) {
    auto shader = std::dynamic_pointer_cast<graphics::ColorMatrixShader>(a.get_shader());
    if (!shader) return {};
    std::vector<double> out;
    auto mult = shader->uMultipliers()->value;
    auto off = shader->uOffsets()->value;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) out.push_back(mult->get(row * 4 + col).toFloat());
        // The shader holds offsets as fractions of 255: a filter offset of 20 is about 0.0784
        // there and comes back as 20.
        out.push_back(off->get(row).toFloat() * 255.0);
    }
    return out;
}

std::shared_ptr<fw::ColorMatrixFilter> filter(const std::vector<double>& values) {
    auto list = rt::Array::make();
    for (double v : values) list->push(v);
    return std::make_shared<fw::ColorMatrixFilter>(list);
}

// The size is asserted first, because the loop indexes both lists. A failed assert leaves just
// this helper, so the calling test goes on to its next check.
void expectMatrix(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "value " << i;
}

TEST_F(ActorDisplayTest, ColourFiltersShowThemselvesAloneOrCombined) {
    // Half red, green offset 20.
    const std::vector<double> first = {0.5, 0, 0, 0, 0, 0, 1, 0, 0, 20, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // Half red with red offset 100, double green.
    const std::vector<double> second = {0.5, 0, 0, 0, 100, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    auto a = actor();

    a->setFilter(rt::Array::of({Dynamic(filter(first))}));
    expectMatrix(shown(*a), first);
    // Kept to compare by identity: the lists that hold no colour filter must leave this very
    // shader in place, not build an equal one.
    auto kept = a->get_shader();

    a->setFilter(rt::Array::make());
    EXPECT_EQ(a->get_shader(), kept) << "an empty list keeps the shader";
    a->setFilter(rt::Array::of({Dynamic(3), Dynamic("blur"), Dynamic()}));
    EXPECT_EQ(a->get_shader(), kept) << "no colour filter in the list";
    EXPECT_THROW(a->setFilter(nullptr), rt::ScriptError) << "a null list is a null access";

    // The kept weights times the second matrix; the kept offset (green 20)
    // is not added.
    a->setFilter(rt::Array::of({Dynamic(filter(second))}));
    // Red weight 0.5 x 0.5 = 0.25, red offset 0.5 x 100 = 50, green weight 1 x 2 = 2. The green
    // offset is 0 because it comes from the second filter alone.
    expectMatrix(shown(*a), {0.25, 0, 0, 0, 50, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    auto cm = std::dynamic_pointer_cast<utils::ColorMatrix>(a->cm);
    ASSERT_TRUE(cm);
    EXPECT_EQ(cm->m11, 0.25);
    // The matrix is held twice, as fields such as m11 and as a list of 20. Index 4 is the offset
    // at the end of the first row, red's 50.
    EXPECT_EQ(cm->matrix->get(4).toFloat(), 50) << "the list form is in step";

    call(a, "clearFilters");
    // Both the stored matrix and the shader have to go. If the matrix stayed, the filter set next
    // would be multiplied into it and red would not show as 0.5 with offset 100.
    EXPECT_FALSE(a->cm);
    EXPECT_FALSE(a->get_shader());
    call(a, "setFilter", {Dynamic(rt::Array::of({Dynamic(filter(second))}))});
    expectMatrix(shown(*a), second);

    // Two in one list: the same as one after the other.
    a->clearFilters();
    // The number between the two filters is passed over and does not end the list. The clear
    // before this matters: on top of the matrix kept from above, the red weight would come out as
    // 0.125 instead of 0.25.
    a->setFilter(rt::Array::of({Dynamic(filter(first)), Dynamic(5), Dynamic(filter(second))}));
    expectMatrix(shown(*a), {0.25, 0, 0, 0, 50, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
}

// setBlendMode takes either a code or a name, and blendModeCode() gives the code in both cases.
TEST_F(ActorDisplayTest, BlendModesByCodeAndByNameAndBackToNormal) {
    auto a = actor();
    a->setBlendMode(fw::BlendMode::MULTIPLY);
    EXPECT_EQ(a->blendModeCode(), fw::BlendMode::MULTIPLY);
    call(a, "setBlendMode", {"add"});
    EXPECT_EQ(a->blendModeCode(), fw::BlendMode::ADD);
    call(a, "resetBlendMode");
    EXPECT_EQ(a->get_blendMode().toInt(), fw::BlendMode::NORMAL);
    // An unknown name raises nothing, and the mode still reads NORMAL, as the reset before it left
    // it.
    a->setBlendMode("no such mode");
    EXPECT_EQ(a->blendModeCode(), fw::BlendMode::NORMAL);
}

}  // namespace

}  // namespace actor_display_test
