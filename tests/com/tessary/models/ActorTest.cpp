// Actors: construction in both physics settings of the game, the by-name
// surface, and reading and setting the position.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/collision/Grid.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "framework/display/Bitmap.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

namespace actor_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::PhysicsMode;

// A region as far as construction tells one apart.
class RegionLike final : public Actor {
public:
    // Construction is a separate call after the object exists. From inside a base class
    // constructor the virtual regionClass would not reach the override below.
    static std::shared_ptr<RegionLike> create(const std::shared_ptr<Engine>& e, const Args& a) {
        auto r = std::make_shared<RegionLike>();
        r->construct(e, a);
        return r;
    }

protected:
    // The answer construct goes by: it leads to the plain hitbox without a world and to the sensor
    // body with one.
    bool regionClass() const override { return true; }
};

// Runs every test twice. The parameter true means no physics; with false a world is made first, so
// actors that ask for a body can get one.
class ActorConstructionTest : public ::testing::TestWithParam<bool> {
protected:
    // Both the flag and the world have to be in place before a test makes its first actor, as
    // construction chooses between body and mask by them.
    ActorConstructionTest() {
        Engine::NO_PHYSICS = GetParam();
        if (!GetParam()) rig.makeWorld();
    }
    testsupport::ActorRig rig;
};

// The same arguments, asking for a dynamic body, have to give a body with a world and a simple
// actor without one.
TEST_P(ActorConstructionTest, ANormalPhysicsActorIsSimpleWithoutAWorld) {
    Actor::Args a;
    a.bodyDef.emplace();
    a.bodyDef->def.type = b2_dynamicBody;
    a.bodyDef->def.bullet = true;
    auto actor = rig.make(a);
    if (GetParam()) {
        EXPECT_EQ(actor->physicsMode, PhysicsMode::SIMPLE_PHYSICS);
        EXPECT_EQ(actor->body, nullptr);
        // With no body to carry the bullet flag, the actor keeps it in its own field.
        EXPECT_TRUE(actor->continuousCollision) << "the definition's bullet flag";
    } else {
        EXPECT_EQ(actor->physicsMode, PhysicsMode::NORMAL_PHYSICS);
        ASSERT_NE(actor->body, nullptr);
        // Here the body exists and the actor's field stays false; continuous collision is on in
        // the world itself.
        EXPECT_FALSE(actor->continuousCollision);
        EXPECT_TRUE(rig.world->world().GetContinuousPhysics());
        EXPECT_FALSE(actor->body->IsSleepingAllowed());
        // The definition is given the actor's group, so the two must stay equal.
        EXPECT_EQ(actor->bodyDef->groupID, actor->groupID);
    }
}

TEST_P(ActorConstructionTest, ARegionGetsAHitboxWithoutAWorldAndASensorBodyWithOne) {
    Actor::Args a;
    // Fractions that tell cutting off from rounding: 40.7 has to become 40, where rounding would
    // give 41.
    a.width = 40.7;
    a.height = 20.2;
    auto region = RegionLike::create(rig.harness.engine, a);
    if (GetParam()) {
        auto hitbox = std::dynamic_pointer_cast<models::collision::Hitbox>(region->HITBOX);
        ASSERT_TRUE(hitbox);
        // Both fields refer to the same object, not to two equal hitboxes.
        EXPECT_EQ(region->_mask, region->HITBOX);
        EXPECT_EQ(hitbox->_width, 40);
        EXPECT_EQ(hitbox->_height, 20);
        EXPECT_EQ(hitbox->groupID, -2);
        // Not solid, the counterpart of the sensor in the other branch.
        EXPECT_FALSE(hitbox->solid);
        EXPECT_EQ(region->body, nullptr);
    } else {
        ASSERT_NE(region->body, nullptr);
        ASSERT_NE(region->body->GetFixtureList(), nullptr);
        // A Box2D sensor reports overlaps but pushes nothing away, so actors can pass through the
        // region.
        EXPECT_TRUE(region->body->GetFixtureList()->IsSensor());
        EXPECT_TRUE(region->body->IsFixedRotation());
    }
}

// An actor made without a sprite still gets one entry in its animation map, the shared
// placeholder, but it is neither the default nor the current animation.
TEST_P(ActorConstructionTest, AnActorWithoutSpriteHasOnlyThePlaceholderAnimation) {
    auto actor = rig.make({});
    ASSERT_EQ(actor->animationMap->size(), 1);
    auto shown = actor->animationMap->get("recyclingDefault").as<graphics::BitmapAnimation>();
    ASSERT_TRUE(shown);
    // The animation refers to its model weakly; Actor::recycledAnimation is a strong reference
    // that keeps the model alive.
    auto model = shown->model.lock();
    ASSERT_TRUE(model);
    EXPECT_EQ(model, Actor::recycledAnimation);
    EXPECT_EQ(model->animID, -1);
    EXPECT_EQ(model->durations, std::vector<int>{10});
    EXPECT_EQ(model->frameCount, 1);
    EXPECT_FALSE(actor->defaultAnim);
    EXPECT_EQ(actor->currAnimation, nullptr);
    EXPECT_EQ(actor->typeID, -1);
    EXPECT_EQ(actor->toString(), "[Actor 0,Unknown]");
}

// Passing a mask makes the actor terrain in both settings: even with a world it gets no body and
// collides through the mask alone.
TEST_P(ActorConstructionTest, AMaskShapeMakesTerrainOfTheGivenSize) {
    auto grid = std::make_shared<models::collision::Grid>(64, 48, 16, 16);
    Actor::Args a;
    a.width = 64;
    a.height = 48;
    a.mask = grid;
    auto actor = rig.make(a);
    EXPECT_TRUE(actor->isTerrain);
    EXPECT_EQ(actor->_mask, grid);
    EXPECT_EQ(actor->body, nullptr);
    EXPECT_EQ(actor->cacheWidth, 64);
    EXPECT_EQ(actor->cacheHeight, 48);
    ASSERT_EQ(actor->get_numChildren(), 1);
    // The only child is a fully transparent bitmap of one pixel, placed at the given width and
    // height, so it shows nothing.
    auto spot = std::dynamic_pointer_cast<fw::Bitmap>(actor->getChildAt(0));
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->get_x(), 64);
    EXPECT_EQ(spot->get_y(), 48);
    ASSERT_TRUE(spot->get_bitmapData());
    EXPECT_EQ(spot->get_bitmapData()->get_width(), 1);
    EXPECT_EQ(spot->get_bitmapData()->getPixel32(0, 0), 0u);
}

// An actor made without a name or type calls itself Unknown. The shape is not a stored field but a
// property in front of the mask.
TEST_P(ActorConstructionTest, IdentityTextAndTheShapeProperty) {
    Actor::Args a;
    a.ID = 7;
    auto actor = rig.make(a);
    EXPECT_EQ(actor->toString(), "[Actor 7,Unknown]");
    EXPECT_EQ(actor->getName(), "Unknown");
    EXPECT_EQ(actor->getFieldByName("shape", true).as<models::collision::Mask>(), actor->_mask);
    // The second argument asks for the property's getter. Without it only stored fields are looked
    // at, and the result is null.
    EXPECT_TRUE(actor->getFieldByName("shape", false).isNull());
    auto hitbox = std::make_shared<models::collision::Hitbox>(4, 4);
    actor->setFieldByName("shape", hitbox);
    // Setting the property does more than store the mask: it also makes the actor the mask's
    // parent, which a direct write to _mask would leave undone.
    EXPECT_EQ(actor->_mask, hitbox);
    EXPECT_EQ(hitbox->parentActor(), std::static_pointer_cast<engine::SceneActor>(actor));
}

TEST_P(ActorConstructionTest, TheFirstActorMakesThePlaceholderAndLaterOnesShareIt) {
    // The test depends on this static being empty at its start; a placeholder left by an earlier
    // test would stop it here.
    ASSERT_EQ(Actor::recycledAnimation, nullptr);
    auto first = rig.make({});
    auto made = Actor::recycledAnimation;
    ASSERT_TRUE(made);
    auto second = rig.make({});
    EXPECT_EQ(Actor::recycledAnimation, made);
    auto shown = second->animationMap->get("recyclingDefault").as<graphics::BitmapAnimation>();
    EXPECT_EQ(shown->model.lock(), made);
    // Only the model is shared. Each actor has its own animation object, so one actor's frame and
    // timer do not move another's.
    EXPECT_NE(shown, first->animationMap->get("recyclingDefault").as<graphics::BitmapAnimation>()) << "a frame animation each";
}

// realX is the actor's centre, while getX gives the left edge, rounded unless told otherwise.
TEST_P(ActorConstructionTest, PositionInTheModesWithoutABody) {
    Actor::Args a;
    a.physicsMode = PhysicsMode::SIMPLE_PHYSICS;
    auto actor = rig.make(a);
    actor->cacheWidth = 31;
    actor->realX = 100;
    // The edge is at 100 - 15.5 = 84.5 and reads as 85.
    EXPECT_EQ(actor->getX(), 85);
    EXPECT_EQ(actor->getXCenter(), 100);
    actor->cacheWidth = 0;
    actor->realX = 10.5;
    EXPECT_EQ(actor->getX(), 11);
    EXPECT_EQ(actor->getX(false), 10.5);
    actor->realX = -10.5;
    // Halves go up, towards the larger number: 10.5 gives 11 and -10.5 gives -10, where std::round
    // would give -11.
    EXPECT_EQ(actor->getX(), -10);

    Engine::cameraX = 500;
    // The camera is kept in scaled pixels, so 500 at scale 2 is 250 in the actor's units.
    Engine::SCALE = 2;
    actor->cacheWidth = 32;
    actor->isHUD = true;
    actor->setScreenX(0);
    // An actor on the HUD ignores the camera, so its screen and scene positions are the same.
    EXPECT_EQ(actor->getX(), 0);
    EXPECT_EQ(actor->getScreenX(), 0);
    actor->isHUD = false;
    actor->setScreenX(0);
    // Off the HUD the camera's 250 is added: screen position 0 is 250 in the scene.
    EXPECT_EQ(actor->getX(), 250);
    // A static, put back so that later tests start with the camera at the left edge.
    Engine::cameraX = 0;
}

TEST_P(ActorConstructionTest, ARegionIsReadAtItsCornerAndSetAtItsCentre) {
    Actor::Args a;
    a.width = 40;
    a.height = 20;
    auto region = RegionLike::create(rig.harness.engine, a);
    region->isRegion = true;
    region->cacheWidth = 40;
    region->cacheHeight = 20;
    region->setX(100);
    if (GetParam()) {
        // Without a body the region moves as any simple actor does.
        EXPECT_EQ(region->getX(), 100);
    } else {
        // The value 100 was taken as the centre, and the corner is half the width of 40 to its
        // left.
        EXPECT_EQ(region->getX(), 80);
        // The centre of 100 pixels is 10 in the physics world, ten pixels to a unit.
        EXPECT_FLOAT_EQ(region->body->GetPosition().x, 10);
    }
}

// Must hold with and without a body: x and y given to the constructor or to setXY are the corner,
// and the centre lies half the size further, 100 + 16 = 116.
TEST_P(ActorConstructionTest, SetLocationPlacesTheTopLeftCorner) {
    auto anim = rig.animation(1, "stand", 32, 32);
    Actor::Args a;
    a.sprite = rig.sprite({anim});
    a.x = 100;
    a.y = 50;
    a.bodyDef.emplace();
    a.bodyDef->def.type = b2_dynamicBody;
    auto actor = rig.make(a);
    EXPECT_EQ(actor->getX(), 100);
    EXPECT_EQ(actor->getY(), 50);
    EXPECT_EQ(actor->getXCenter(), 116);
    EXPECT_EQ(actor->cacheWidth, 32);
    actor->setXY(10, 20);
    EXPECT_EQ(actor->getX(), 10);
    EXPECT_EQ(actor->getY(), 20);
    // Moving the actor marks its drawing matrix as out of date, so the next drawing places it
    // anew.
    EXPECT_TRUE(actor->updateMatrix);
}

INSTANTIATE_TEST_SUITE_P(Physics, ActorConstructionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "NoPhysics" : "Physics"; });

// Goes through the engine's own creation call instead of the rig, so the maker, the content and
// the engine's list of actors all take part.
TEST(ActorMakerTest, TheEngineMakesPlacesAndFilesRealActors) {
    testsupport::EngineHarness harness(false);
    harness.actors = std::make_shared<models::ActorMaker>();
    // Entering the first scene already makes its camera actor.
    models::GameModel::instance = std::make_shared<models::GameModel>();
    // The factory and the game model have to be in place before this, because starting enters the
    // scene and makes an actor.
    harness.start();
    auto sprite = testsupport::ActorRig::sprite({testsupport::ActorRig::animation(1, "stand", 32, 32)});
    sprite->ID = 77;
    // The type names its sprite only by ID, so the sprite has to be among the resources under the
    // same 77 before the actor is made.
    harness.content->resources[77] = sprite;
    auto type = std::make_shared<models::actor::ActorType>();
    type->ID = 12;
    type->name = "Hero";
    type->spriteID = 77;
    type->physicsMode = PhysicsMode::SIMPLE_PHYSICS;
    auto made = harness.engine->createActorOfType(type, 40, 60, -1);
    auto actor = std::dynamic_pointer_cast<Actor>(made);
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->getName(), "Hero");
    EXPECT_EQ(actor->toString(), "[Actor 1,Hero]");
    EXPECT_EQ(actor->getX(), 40);
    EXPECT_EQ(actor->getY(), 60);
    EXPECT_EQ(actor->getAnimation(), "stand");
    // The display position is the centre, 40 + 16 = 56, and it is set by drawing, not by placing.
    EXPECT_DOUBLE_EQ(actor->get_x(), 56) << "drawn once on creation";
    EXPECT_EQ(harness.engine->getActor(actor->ID), made);
    // The game model above was put into a static, so it is cleared for the tests that follow.
    models::GameModel::resetStatics();
}

TEST(ActorMakerTest, ATileLayersGridBecomesAHiddenTerrainActorInGroupOne) {
    testsupport::EngineHarness harness(false);
    auto maker = std::make_shared<models::ActorMaker>();
    harness.actors = maker;
    // Entering the first scene already makes its camera actor.
    models::GameModel::instance = std::make_shared<models::GameModel>();
    harness.start();
    auto tiles = std::make_shared<models::actor::Group>(1, "Tiles");
    // The group must be known to the engine under its ID before an actor can be added to it.
    harness.engine->groups->set(1, tiles);
    // What a tile layer asks for its grid.
    auto grid = std::make_shared<models::collision::Grid>(160, 96, 16, 16);
    engine::ActorFactory::ActorRequest request;
    request.ID = 100000000;
    request.groupID = 1;
    request.width = 160;
    request.height = 96;
    request.isStatic = true;
    request.mask = grid;
    request.name = "Terrain";
    // There is no type to take a name from, so the one in the request is what toString shows.
    request.typeID = -1;
    request.visible = false;
    request.ignoreGravity = true;
    auto made = maker->createActor(request);
    // Making the actor and filing it in its group are two calls; the group's list is checked for
    // exactly one entry afterwards.
    maker->addToGroup(1, made);
    auto actor = std::dynamic_pointer_cast<Actor>(made);
    ASSERT_TRUE(actor);
    EXPECT_TRUE(actor->isTerrain);
    EXPECT_EQ(actor->_mask, grid);
    // The link goes both ways: the actor holds the grid as its mask, and the grid knows the actor
    // as its parent.
    EXPECT_EQ(grid->parentActor(), made);
    EXPECT_FALSE(actor->get_visible());
    EXPECT_EQ(actor->toString(), "[Actor 100000000,Terrain]");
    ASSERT_EQ(tiles->list().size(), 1u);
    EXPECT_EQ(tiles->list()[0], made);
    models::GameModel::resetStatics();
}

// The order counts as well as the names, so a field that is added, moved or renamed in the by-name
// table fails here.
TEST(ActorByNameTest, TheFieldNamesInDeclarationOrderThenTheDisplayBase) {
    testsupport::ActorRig rig;
    auto actor = rig.make({});
    const std::vector<std::string> golden = {
        "engine", "createTime", "ID", "groupID", "cachedLayer", "layer", "typeID", "type", "groupsToCollideWith",
        "recycled", "paused", "isRegion", "isTerrainRegion", "isTerrain", "destroyed", "drawActor", "isHUD",
        "alwaysSimulate", "isCamera", "killLeaveScreen", "physicsMode", "autoScale", "dead", "dying", "fixedRotation",
        "ignoreGravity", "defaultGravity", "collidable", "solid", "resetOrigin", "realX", "realY", "realAngle",
        "realScaleX", "realScaleY", "lastX", "lastY", "lastAngle", "lastScale", "colX", "colY", "xSpeed", "ySpeed",
        "rSpeed", "continuousCollision", "tweenLoc", "tweenAngle", "activeAngleTweens", "activePositionTweens",
        "cacheWidth", "cacheHeight", "currAnimation", "currAnimationName", "animationMap", "sprite", "shapeMap",
        "originMap", "defaultAnim", "currOrigin", "currOffset", "cacheAnchor", "transformObj", "transformPoint",
        "transformMatrix", "updateMatrix", "drawMatrix", "label", "attachedImages", "smoothMove", "firstMove",
        "snapOnSet", "drawX", "drawY", "moveMultiplier", "moveXDistance", "moveYDistance", "minMove", "maxMove",
        "behaviors", "registry", "allListeners", "allListenerReferences", "whenCreatedListeners",
        "whenUpdatedListeners", "whenDrawingListeners", "whenKilledListeners", "mouseOverListeners",
        "positionListeners", "collisionListeners", "positionListenerCount", "collisionListenerCount", "mouseState",
        "lastScreenState", "lastSceneState", "isOnScreenCache", "body", "bodyDef", "md", "bodyScale",
        "handlesCollisions", "contacts", "regionContacts", "collisions", "dummy", "zero", "contactCount",
        "collisionsCount", "cm", "shape", "HITBOX", "_mask", "colMask", "_x", "_y", "_moveX", "_moveY", "_point",
        "simpleCollisions", "collidedList", "listChecked"};
    // Keeps the list in step with the fixed 120 used below.
    ASSERT_EQ(golden.size(), 120u);
    auto names = rt::Array::make();
    actor->listFieldNames(*names);
    ASSERT_GE(names->length(), 120);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(names->get(i).toString(), golden[static_cast<std::size_t>(i)]) << "at " << i;
    auto base = rt::Array::make();
    rt::ClassRegistry::instance().resolveClass("openfl.display.Sprite")->listFieldNames(*base);
    // The inherited names come after the actor's own. The exact sum shows that nothing else is
    // listed between or after them.
    EXPECT_EQ(names->length(), 120 + base->length());
}

// Values given by name are converted to the type of the field, and methods read by name come back
// as callable functions tied to the actor.
TEST(ActorByNameTest, FieldsAndMethodsConvertAsTheyAreWritten) {
    testsupport::ActorRig rig;
    Actor::Args simple;
    simple.physicsMode = PhysicsMode::SIMPLE_PHYSICS;
    auto actor = rig.make(simple);
    actor->setFieldByName("groupID", 4.9);
    EXPECT_EQ(actor->groupID, 4) << "a float into an int truncates";
    actor->setFieldByName("realX", 12);
    EXPECT_EQ(actor->getFieldByName("realX").toFloat(), 12);
    actor->setFieldByName("sprite", rt::Array::make());
    // A value of the wrong class is not kept and raises no error; the field simply ends up null.
    EXPECT_EQ(actor->sprite, nullptr) << "another class becomes null";
    EXPECT_TRUE(actor->getFieldByName("body").isNull());
    EXPECT_EQ(actor->getFieldByName("engine").as<Engine>(), rig.harness.engine);
    auto setX = actor->getFieldByName("setXY").asFunction();
    ASSERT_TRUE(setX);
    // With no width the left edge and the centre are the same, so the 30 set is the 30 read.
    actor->cacheWidth = 0;
    setX->call({30, 40});
    EXPECT_EQ(actor->getFieldByName("getX").asFunction()->call({}).toFloat(), 30);
    EXPECT_EQ(actor->getFieldByName("getY").asFunction()->call({false}).toFloat(), 40);
    EXPECT_EQ(actor->getFieldByName("toString").asFunction()->call({}).toString(), "[Actor 0,Unknown]");
}

// Only the engine, the ID and the group are given. Every later argument has to take its default,
// as checked field by field below.
TEST(ActorByNameTest, CreationByNameWithAShortListTakesTheDefaults) {
    testsupport::ActorRig rig;
    // Set before creation, so that the default of normal physics has to fall back to simple.
    Engine::NO_PHYSICS = true;
    std::vector<rt::Dynamic> args{rig.harness.engine, 5, 2};
    auto made = rt::ClassRegistry::instance().createInstance("com.tessary.models.Actor", args);
    auto actor = std::dynamic_pointer_cast<Actor>(made);
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->ID, 5);
    EXPECT_EQ(actor->groupID, 2);
    EXPECT_TRUE(actor->autoScale);
    EXPECT_FALSE(actor->ignoreGravity);
    EXPECT_TRUE(actor->solid);
    EXPECT_EQ(actor->physicsMode, PhysicsMode::SIMPLE_PHYSICS) << "normal physics asked, no world";
    EXPECT_EQ(actor->HITBOX, actor->_mask);
    // An empty instance is made without running construct, so even the animation map, which every
    // constructed actor has here, is missing.
    auto empty = std::dynamic_pointer_cast<Actor>(rt::ClassRegistry::instance().createEmptyInstance("com.tessary.models.Actor"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->animationMap, nullptr);
}

// The enumeration is an integer underneath, and its functions can be called by name.
TEST(ActorByNameTest, StaticsAndThePhysicsModeEnumeration) {
    testsupport::ActorRig rig;
    const rt::ClassInfo* mode = rt::ClassRegistry::instance().resolveClass("com.tessary.models.PhysicsMode");
    ASSERT_TRUE(mode);
    // 7 comes back unchanged, so fromInt does not check that a mode with that number exists.
    EXPECT_EQ(mode->getStaticFunction("fromInt")->call({7}).toInt(), 7);
    EXPECT_EQ(mode->getStaticFunction("_new")->call({2}).toInt(), 2);
    EXPECT_EQ(mode->getStaticFunction("fromString")->call({"SIMPLE_PHYSICS"}).toInt(), 1);

    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.models.Actor");
    ASSERT_TRUE(cls);
    auto actor = rig.make({});
    EXPECT_TRUE(cls->setStatic("lastCollided", rt::Dynamic(std::static_pointer_cast<engine::SceneActor>(actor))));
    // The static holds the actor weakly; the local variable keeps it alive until the end of the
    // test.
    EXPECT_EQ(Actor::lastCollided.lock(), std::static_pointer_cast<engine::SceneActor>(actor));
    cls->getStaticFunction("resetStatics")->call({});
    // The actor still exists, so an empty reference here means it was reset and has not merely
    // expired.
    EXPECT_FALSE(Actor::lastCollided.lock());
    // Not everything is cleared: the manifold must still be there after the reset.
    EXPECT_TRUE(Actor::manifold);
}

}  // namespace

}  // namespace actor_test
