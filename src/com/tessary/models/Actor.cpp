// Construction, identity, the simple-physics mask property and the statics.
#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/AngleHolder.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/collision/Mask.h"
#include "com/tessary/utils/Utils.h"
#include "framework/display/Bitmap.h"
#include "framework/display/BitmapData.h"

namespace com::tessary::models {

namespace {

// The group given to a region's hitbox when Engine::NO_PHYSICS is set.
constexpr int REGION_GROUP = -2;
// Slots of the contact and collision tables at the start.
constexpr int TABLE_SLOTS = 16;

}  // namespace

Actor::Actor() = default;

Actor::~Actor() {
    // The mask observes this actor; a dying actor lets it go first.
    if (_mask) _mask->parent.reset();
}

// Works only while a shared pointer owns the actor, so it must not be called from the constructor.
ActorPtr Actor::me() { return std::static_pointer_cast<Actor>(static_cast<fw::Sprite&>(*this).self()); }

engine::SceneActorPtr Actor::meAsSceneActor() { return me(); }

// The new tables drop whatever the old ones held, so both counts go back to 0 with them. The
// contact tables hold bare pointers; the contacts themselves belong to the Box2D world.
void Actor::newContactTables() {
    collisions = std::make_unique<CollisionTable>(TABLE_SLOTS);
    simpleCollisions = std::make_unique<CollisionTable>(TABLE_SLOTS);
    contacts = std::make_unique<ContactTable>(TABLE_SLOTS);
    regionContacts = std::make_unique<ContactTable>(TABLE_SLOTS);
    // Room for a move's groups, so that a first move in steady play allocates nothing.
    moveGroups_.reserve(8);
    contactCount = 0;
    collisionsCount = 0;
}

ActorPtr Actor::create(const std::shared_ptr<Engine>& engine, const Args& args) {
    auto actor = std::make_shared<Actor>();
    // Construction is a second step because it needs a shared pointer to the actor (set_shape and
    // the move to a layer pass one on) and because regionClass and terrainClass reach a subclass's
    // answer only after the constructors have run.
    actor->construct(engine, args);
    return actor;
}

// Resets the fields first, then fills them in an order that matters: animations are registered
// before the body is made, the default animation is switched to once both exist, and placement,
// layer and behaviours follow. The sprite, the mask and the physics mode decide which parts run.
void Actor::construct(const std::shared_ptr<Engine>& owner, const Args& a) {
    // Smooth motion and the listener counter.
    smoothMove = firstMove = snapOnSet = false;
    drawX = drawY = moveXDistance = moveYDistance = 0;
    minMove = 3;
    maxMove = 99999;
    moveMultiplier = 0.33;
    collisionListenerCount = 0;

    physicsMode = a.physicsMode;
    // Only normal physics is downgraded; the other modes pass through. The tests below must read
    // the field and not a.physicsMode, or a body would be attempted with physics switched off.
    if (Engine::NO_PHYSICS && physicsMode == PhysicsMode::NORMAL_PHYSICS) physicsMode = PhysicsMode::SIMPLE_PHYSICS;

    dummy.SetZero();
    zero.SetZero();
    _point = utils::Utils::point;
    _moveX = _moveY = 0;

    HITBOX = std::make_shared<collision::Mask>();
    set_shape(HITBOX);
    // Regions trade the plain mask for a hitbox of their own size here, with fractions cut off: a
    // width of 32.9 gives 32. set_shape releases the first mask as it takes the second.
    if (regionClass() && Engine::NO_PHYSICS) {
        HITBOX = std::make_shared<collision::Hitbox>(static_cast<int>(a.width), static_cast<int>(a.height), 0, 0, false,
                                                     REGION_GROUP);
        set_shape(HITBOX);
    }

    set_x(0);
    set_y(0);
    set_rotation(0);

    realAngle = 0;
    solid = !a.isSensor;
    collidable = true;
    realX = realY = 0;
    updateMatrix = true;
    realScaleX = realScaleY = 1;
    activeAngleTweens = activePositionTweens = 0;
    colX = colY = 0;
    boxChanged();
    lastScale = std::make_shared<fw::Point>(1, 1);
    lastX = lastY = -1000;
    lastAngle = 0;
    tweenLoc = std::make_shared<fw::Point>(0, 0);
    tweenAngle = std::make_shared<actor::AngleHolder>();
    transformPoint = std::make_shared<fw::Point>(0, 0);
    transformMatrix = std::make_shared<fw::Matrix>();
    drawMatrix = std::make_shared<fw::Matrix>();
    currOrigin = std::make_shared<fw::Point>(0, 0);
    currOffset = std::make_shared<fw::Point>(0, 0);
    registry = rt::Map::make();
    attachedImages = rt::Array::make();

    autoScale = a.autoScale;
    ignoreGravity = a.ignoreGravity;
    defaultGravity = a.ignoreGravity;
    xSpeed = ySpeed = rSpeed = 0;
    mouseState = 0;
    lastScreenState = lastSceneState = isOnScreenCache = isCamera = killLeaveScreen = false;
    isRegion = isTerrainRegion = isHUD = alwaysSimulate = continuousCollision = fixedRotation = false;
    recycled = paused = destroyed = false;
    drawActor = resetOrigin = true;

    allListeners = rt::Map::make();
    allListenerReferences = rt::Array::make();
    whenCreatedListeners = rt::Array::make();
    whenUpdatedListeners = rt::Array::make();
    whenDrawingListeners = rt::Array::make();
    whenKilledListeners = rt::Array::make();
    mouseOverListeners = rt::Array::make();
    positionListeners = rt::Array::make();
    collisionListeners = rt::Array::make();

    name = "Unknown";
    set_name(name);

    ID = a.ID;
    groupID = a.groupID;
    typeID = a.actorType ? a.actorType->ID : -1;
    engine = owner;

    // Stays null when the model has no entry for the group, which differs from an entry with an
    // empty list.
    groupsToCollideWith = nullptr;
    const auto& pairs = GameModel::get()->groupsCollidesWith;
    if (auto it = pairs.find(groupID); it != pairs.end()) {
        groupsToCollideWith = rt::Array::make();
        for (int g : it->second) groupsToCollideWith->push(g);
    }

    collidedList = rt::Array::make();
    newContactTables();
    handlesCollisions = true;

    behaviors = std::make_shared<behavior::BehaviorManager>();
    currAnimationName.clear();
    animationMap = rt::Map::make();
    shapeMap.clear();
    // The kept default holds a bare pointer into shapeMap, which the clear leaves dangling. The
    // fresh record below starts with count 0 while this counter is now at least 1, so
    // keptShapesHold answers false until the entry is looked up again.
    ++shapesChanges_;
    kept_ = KeptDefault{};
    originMap = rt::Map::make();
    sprite = a.sprite;
    type = a.actorType;

    defaultAnim.reset();
    if (sprite) {
        for (const auto& [animID, model] : sprite->animations) {
            if (!model) continue;
            addAnim(model);
            // Set only when a listed animation carries the default's ID. Without a match
            // defaultAnim stays empty and the switch further down is skipped.
            if (model->animID == sprite->defaultAnimation) defaultAnim = model->animName;
        }
    }
    // Static, so the first actor constructed makes it and later ones share it. Each actor gets it
    // in its own animation table, even one without a sprite.
    if (!recycledAnimation) {
        recycledAnimation = std::make_shared<actor::Animation>(-1, "recyclingDefault", nullptr, actor::Animation::SimpleShapes{},
                                                               actor::Animation::PhysicsShapes{}, false, false, 1, 1, 0, 0,
                                                               std::vector<int>{10}, 1, 1, 1);
    }
    addAnim(recycledAnimation);

    md.reset();
    if (a.bodyDef && physicsMode == PhysicsMode::NORMAL_PHYSICS) {
        // A copy, because the group is written into it and the arguments are const.
        physics::BodyDefinition def = *a.bodyDef;
        // The world's one switch; the engine turns it off for each new world.
        if (def.def.bullet)
            if (auto* world = physicsWorld()) world->world().SetContinuousPhysics(true);
        def.groupID = groupID;
        initFromBody(def);
        if (body) {
            // SetAsBox takes half extents, so this is a 2 by 2 box in physics units. Box2D clones
            // the shape when it makes a fixture, so a local is enough.
            b2PolygonShape box;
            box.SetAsBox(1, 1);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 0.1f;
            addFixture(fd, 3);
        }
        // Every field: Box2D's vector sets nothing when made empty, so a
        // centre left out is whatever the memory held.
        md = b2MassData{static_cast<float>(def.mass), b2Vec2(0, 0), static_cast<float>(def.aMass)};
        // Must follow the fixture: adding one with a density above 0 makes Box2D recompute the
        // body's mass, here 2 * 2 * 0.1 = 0.4, which would replace the definition's value.
        applyMassData();
        bodyScale = std::make_shared<fw::Point>(1, 1);
    } else {
        // The list of shapes wins over the single shape, and that over a box of width by height.
        // `single` tells initBody that the list came in empty.
        std::vector<ShapePtr> shapes = a.shapes;
        bool single = shapes.empty();
        if (single) shapes.push_back(a.shape ? a.shape : ShapePtr(createBox(a.width, a.height)));
        // A definition gets this far only outside normal physics, where no body is made from it
        // and just its bullet flag is used.
        if (a.bodyDef) continuousCollision = a.bodyDef->def.bullet;
        bool isSensor = a.isSensor;
        bool canRotate = a.canRotate;
        // Overrides the arguments: a region's body is a sensor and does not rotate, and terrain
        // does not rotate either.
        if (regionClass()) {
            isSensor = true;
            canRotate = false;
        }
        if (terrainClass()) canRotate = false;
        // A mask rules out a body, even in normal physics. It replaces HITBOX as the current mask,
        // though the HITBOX field keeps the earlier one.
        if (a.mask) {
            set_shape(a.mask);
            isTerrain = true;
        } else if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
            initBody(groupID, isSensor, a.isStationary, a.isKinematic, canRotate, shapes, single);
        }
    }
    if (!bodyScale) bodyScale = std::make_shared<fw::Point>(1, 1);

    cacheAnchor = std::make_shared<fw::Point>(0, 0);

    if (defaultAnim) {
        // Comes after the body is made, since switching can rebuild the fixtures from the
        // animation's shapes; defaultShapeChanged decides whether that is forced.
        switchAnimation(*defaultAnim, defaultShapeChanged());
        if (currAnimation) currAnimation->setFrame(0);
    }

    if (sprite) {
        setLocation(a.x, a.y);
    } else if (a.mask) {
        // One transparent pixel at (width, height) gives the sprite some content before its width
        // and height are set.
        auto spot = std::make_shared<fw::Bitmap>(std::make_shared<fw::BitmapData>(1, 1, true, 0));
        spot->set_x(a.width);
        spot->set_y(a.height);
        addChild(spot);
        set_width(a.width);
        set_height(a.height);
        cacheWidth = a.width;
        cacheHeight = a.height;
        boxChanged();
    } else if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) {
        // Box2D wants physics units: at a scale of 10 pixels per unit, x = 320 becomes 32. The
        // angle is passed back in because SetTransform sets both.
        body->SetTransform(b2Vec2(static_cast<float>(Engine::toPhysicalUnits(a.x)), static_cast<float>(Engine::toPhysicalUnits(a.y))),
                           body->GetAngle());
    }

    // The behaviour values stay with the actor until the scene's behaviours
    // are built for it.
    pendingBehaviorValues = a.behaviorValues ? a.behaviorValues : (a.actorType ? a.actorType->behaviorValues : nullptr);
    // An ID that matches no layer leaves the actor on none, without an error.
    if (a.layerID != -1 && owner) {
        if (auto target = owner->getLayerById(a.layerID)) owner->moveActorToLayer(me(), target);
    }
    // Attached now, started by initScripts once the engine has placed the actor.
    if (owner) Engine::initBehaviors(*behaviors, pendingBehaviorValues, this, *owner, false);
}

std::string Actor::toString() const {
    return "[Actor " + std::to_string(ID) + "," + name + "]";
}

// Setting the current mask again changes nothing. Otherwise the old mask is detached before the
// new one is given this actor as its parent, so the replaced mask does not go on pointing here.
// Null is allowed and leaves the actor without a mask.
Actor::MaskPtr Actor::set_shape(const MaskPtr& mask) {
    if (mask == _mask) return _mask;
    if (_mask) _mask->assignTo(nullptr);
    _mask = mask;
    if (_mask) _mask->assignTo(meAsSceneActor());
    return _mask;
}

// Forgets the last collision partner and starts a fresh manifold. The shared recycledAnimation is
// kept, so construct does not build it again.
void Actor::resetStatics() {
    lastCollided.reset();
    manifold = std::make_unique<b2WorldManifold>();
}

}  // namespace com::tessary::models
