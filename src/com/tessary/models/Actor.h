#pragma once
// The runtime game object: a display sprite that shows one frame animation
// at a time, and a simulated thing in one physics mode (a Box2D body in
// normal physics, collision masks in simple physics, neither in minimal).
//
// Positions are scene pixels, angles degrees (radians in the body), the
// body's shapes physics units (pixels / Engine::physicsScale).
//
// The work is split by concern: construction, identity and statics
// (Actor.cpp), the by-name surface (ActorRegistration.cpp), the body and
// its shapes (ActorBody.cpp), animation switching and the origin
// (ActorAnimation.cpp), position (ActorPosition.cpp), the drawing
// transform (ActorDrawing.cpp) and layers, drawing order, attached images,
// filters and blend modes (ActorDisplay.cpp).

#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/physics/BodyDefinition.h"
#include "framework/display/Sprite.h"
#include "framework/geom/Matrix.h"
#include "runtime/Array.h"
#include "runtime/IntHashTable.h"
#include "runtime/Map.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {
class Transform;
}

namespace com::tessary {
class Engine;
}

namespace com::tessary::engine {
class Box2DWorld;
}

namespace com::tessary::models::physics {
struct BodyData;
struct FixtureDefinition;
}

namespace com::tessary::graphics {
class BitmapAnimation;
class G;
}

namespace com::tessary::behavior {
class Behavior;
}

namespace com::tessary::models::actor {
class ActorType;
class Animation;
class Group;
class AngleHolder;
class Collision;
class Group;
class Sprite;
}

namespace com::tessary::models::collision {
class Mask;
class Masklist;
}

namespace com::tessary::models {

class Actor;
using ActorPtr = std::shared_ptr<Actor>;

class Actor : public fw::Sprite, public virtual engine::SceneActor {
public:
    using SpritePtr = std::shared_ptr<actor::Sprite>;
    using MaskPtr = std::shared_ptr<collision::Mask>;
    using ShapePtr = std::shared_ptr<b2Shape>;
    using ContactTable = rt::IntHashTable<b2Contact*>;
    using CollisionTable = rt::IntHashTable<std::shared_ptr<actor::Collision>>;

    // The constructor's twenty arguments, with their defaults.
    struct Args {
        int ID = 0;
        int groupID = 0;
        double x = 0, y = 0;
        // -1: on no layer.
        int layerID = -1;
        double width = 32, height = 32;
        SpritePtr sprite;
        // Null: the type's.
        rt::MapPtr behaviorValues;
        std::shared_ptr<actor::ActorType> actorType;
        std::optional<physics::BodyDefinition> bodyDef;
        bool isSensor = false;
        bool isStationary = false;
        bool isKinematic = false;
        bool canRotate = false;
        // The body's shape (one, or a list for initBody), or a collision
        // mask that makes the actor terrain; neither: a box of width by height.
        ShapePtr shape;
        std::vector<ShapePtr> shapes;
        MaskPtr mask;
        bool autoScale = true;
        bool ignoreGravity = false;
        int physicsMode = 0;
    };

    // Sets the display base up and every field to its empty value (the
    // by-name empty creation); construction proper is create().
    Actor();
    ~Actor() override;

    // Makes and constructs an actor. `engine` may be null (no layer, no
    // world, no behaviours then).
    static ActorPtr create(const std::shared_ptr<Engine>& engine, const Args& args);

    // ---- identity ----
    int getID() const { return ID; }
    std::string getName() const { return name; }
    std::shared_ptr<actor::ActorType> getType() const { return type; }
    bool getIsRegion() const { return isRegion; }
    bool getIsTerrainRegion() const { return isTerrainRegion; }
    std::string toString() const override;
    // "shape" is a property: only property access reads the mask.
    rt::Dynamic getFieldByName(const std::string& name, bool propertyAccess = true) override;

    // ---- simple-physics mask ----
    MaskPtr get_shape() const { return _mask; }
    MaskPtr set_shape(const MaskPtr& mask);

    // ---- body (normal physics) ----
    void initBody(int groupID, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                  const std::vector<ShapePtr>& shapes, bool single);
    void initFromBody(physics::BodyDefinition def);
    static std::shared_ptr<b2PolygonShape> createBox(double width, double height);
    bool defaultShapeChanged();
    void addRectangularShape(double x, double y, double w, double h);
    void addCircularShape(double x, double y, double r);
    void addPolygonalShape(const std::vector<b2Vec2>& vertices);
    void addVertex(std::vector<b2Vec2>& vertices, double x, double y) const;
    void scaleBody(double scaleX, double scaleY);
    static void scaleShape(b2Shape& shape, const b2Vec2& centre, double factor);
    b2Body* getBody() const { return body; }
    b2Fixture* getLastCreatedFixture() const;
    double getMass() const;
    void setMass(double m);
    double getAngularMass() const;
    void setAngularMass(double i);
    double getLinearDamping() const;
    void setLinearDamping(double d);
    double getAngularDamping() const;
    void setAngularDamping(double d);
    double getFriction() const;
    void setFriction(double f);
    double getBounciness() const;
    void setBounciness(double b);
    void enableRotation();
    void disableRotation();
    void applyTorque(double t);
    void changeAngularVelocity(double w);
    void setIgnoreGravity(bool on) override;
    bool ignoresGravity() const;

    // ---- animations and origin ----
    void addAnim(const std::shared_ptr<actor::Animation>& model);
    void addAnimation(const std::string& name, const std::shared_ptr<graphics::BitmapAnimation>& animation);
    std::string getAnimation() const { return currAnimationName; }
    void setAnimation(const std::string& name) { switchAnimation(name, false); }
    void switchAnimation(const std::string& name, bool redoShape = false);
    void switchToDefaultAnimation() override;
    // Without a current animation: 0, 0, nothing, false, null.
    int getCurrentFrame() const;
    void setCurrentFrame(int frame);
    int getNumFrames() const;
    bool isAnimationPlaying() const;
    std::shared_ptr<fw::BitmapData> getCurrentImage() const;
    void reloadAnimationGraphics(int animID = -1);
    void setOriginPoint(int x, int y) override;
    double adjustByWidth(bool right) const;
    double adjustByHeight(bool down) const;
    // A region records the actor as inside; other actors do nothing.
    virtual void addActor(const ActorPtr&) {}

    // ---- position ----
    double getX(bool rounding = true) const;
    double getY(bool rounding = true) const;
    double getXCenter() const;
    double getYCenter() const;
    double getScreenX() const;
    double getScreenY() const;
    void setX(double x, bool resetSpeed = false, bool noCollision = false);
    void setY(double y, bool resetSpeed = false, bool noCollision = false);
    void setXY(double x, double y, bool resetSpeed = false, bool noCollision = false) override;
    // setX(x) then setY(y). With a body that ends the same as one teleport, so
    // it is one (the broad phase moves once); without, the two moves stay
    // apart, each meeting what it meets.
    void setXThenY(double x, double y);
    // setXThenY(x, y), then setAngle(angle, true): with a body one teleport.
    void setXThenYThenAngle(double x, double y, double angle);
    void setXCenter(double x);
    void setYCenter(double y);
    void setScreenX(double x);
    void setScreenY(double y);
    void setLocation(double x, double y) override;
    void resetReal(double x, double y);
    // Without groups: the plain move; collision comes with the groups.
    void moveActorBy(double dx, double dy, const rt::Dynamic& groups = {}, bool sweep = false);
    double getWidth() const override { return cacheWidth; }
    double getHeight() const override { return cacheHeight; }
    double getPhysicsWidth() const;
    double getPhysicsHeight() const;
    // The scale follow-up of the body; the tweens' part comes with the tweens.
    void updateTweenProperties() override;
    double getAngleInDegrees() const;

    // ---- drawing transform ----
    void updateDrawingMatrix() override;
    void enableSmoothMotion() { smoothMove = true; }

    // ---- the engine's view ----
    bool hasBody() const override { return body != nullptr; }
    bool isBodyActive() const override;
    void setBodyAlwaysActive(bool on) override;
    void innerUpdate(double elapsed, bool manual) override;
    void internalUpdate(double elapsed, bool animate) override;
    // A paused body keeps its place, speeds and contacts until unpause.
    void pause() override;
    void unpause() override;
    void setAlpha(double alpha) override { set_alpha(alpha); }
    double originPointX() const override;
    double originPointY() const override;
    bool hasOriginOffset() const override;
    b2Body* physicsBody() const override { return body; }
    bool bodyDefBullet() const override { return bodyDef && bodyDef->def.bullet; }
    bool animationNeedsUpdate() const override;
    void showAnimationFrame(bool smoothing) override;

    // ---- statics ----
    static inline std::weak_ptr<engine::SceneActor> lastCollided;
    static inline std::unique_ptr<b2WorldManifold> manifold = std::make_unique<b2WorldManifold>();
    static inline std::shared_ptr<actor::Animation> recycledAnimation;
    static void resetStatics();

    // ---- fields, in by-name order (the seam's are named there) ----
    // The engine observes; it owns the actor.
    std::weak_ptr<Engine> engine;
    std::shared_ptr<rt::Array> groupsToCollideWith;
    bool isRegion = false;
    bool isTerrainRegion = false;
    bool isTerrain = false;
    bool drawActor = false;
    bool autoScale = false;
    bool fixedRotation = false;
    bool ignoreGravity = false;
    bool collidable = false;
    bool solid = false;
    double realAngle = 0;
    double lastX = 0, lastY = 0, lastAngle = 0;
    fw::PointPtr lastScale;
    fw::PointPtr tweenLoc;
    std::shared_ptr<actor::AngleHolder> tweenAngle;
    int activeAngleTweens = 0;
    int activePositionTweens = 0;
    std::shared_ptr<graphics::BitmapAnimation> currAnimation;
    std::string currAnimationName;
    rt::MapPtr animationMap;
    SpritePtr sprite;
    // An animation's collision shapes: fixture definitions in normal
    // physics, a mask list owned by the actor in the other modes.
    struct AnimationShapes {
        std::vector<std::shared_ptr<physics::FixtureDefinition>> fixtures;
        std::shared_ptr<collision::Masklist> masks;
    };
    std::map<std::string, AnimationShapes> shapeMap;
    rt::MapPtr originMap;
    // Empty when the sprite has no default animation.
    std::optional<std::string> defaultAnim;
    fw::PointPtr currOrigin;
    fw::PointPtr cacheAnchor;
    std::shared_ptr<fw::Transform> transformObj;
    fw::PointPtr transformPoint;
    fw::MatrixPtr transformMatrix;
    fw::MatrixPtr drawMatrix;
    rt::ObjectPtr label;
    rt::ArrayPtr attachedImages;
    bool snapOnSet = false;
    double moveMultiplier = 0;
    double moveXDistance = 0, moveYDistance = 0;
    double minMove = 0, maxMove = 0;
    rt::MapPtr allListeners;
    rt::ArrayPtr allListenerReferences;
    int mouseState = 0;
    bool isOnScreenCache = false;
    // Owned by the world.
    b2Body* body = nullptr;
    std::optional<physics::BodyDefinition> bodyDef;
    // Set from the body definition of the actor's type; none for a body
    // built from shapes, whose mass comes from their density.
    std::optional<b2MassData> md;
    fw::PointPtr bodyScale;
    std::unique_ptr<ContactTable> contacts;
    std::unique_ptr<ContactTable> regionContacts;
    std::unique_ptr<CollisionTable> collisions;
    b2Vec2 dummy{0, 0};
    b2Vec2 zero{0, 0};
    int contactCount = 0;
    int collisionsCount = 0;
    rt::ObjectPtr cm;
    MaskPtr HITBOX;
    MaskPtr _mask;
    MaskPtr colMask;
    double _x = 0, _y = 0, _moveX = 0, _moveY = 0;
    // The utilities' shared scratch point; not owned.
    fw::PointPtr _point;
    std::unique_ptr<CollisionTable> simpleCollisions;
    rt::ArrayPtr collidedList;
    int listChecked = 0;

    // The behaviours to attach (the type's unless the placement has its
    // own), kept for the engine's behaviour set-up; not by name.
    rt::MapPtr pendingBehaviorValues;

    // ---- display: layers, drawing order, drawing, attached images, filters ----
    // The layer's identity; without a layer the null reference error.
    std::shared_ptr<engine::SceneLayer> getLayer() const { return layer.lock(); }
    int getLayerID() const;
    std::string getLayerName() const;
    int getLayerOrder() const;
    // Anything but a scene layer, or an actor on the HUD: nothing.
    void moveToLayer(const rt::Dynamic& target);
    void anchorToScreen();
    void unanchorFromScreen() override;
    bool isAnchoredToScreen() const { return isHUD; }
    // The engine's layer moves; on the HUD nothing.
    void bringToFront();
    void bringForward();
    void sendBackward();
    void sendToBack();
    // The place among the parent's children, 0 drawn first; -1 without a
    // parent, where the moves do nothing.
    int getZIndex() const;
    void setZIndex(int z);
    void moveToTop();
    void moveToBottom();
    void moveUp();
    void moveDown();
    void disableActorDrawing() override;
    void enableActorDrawing() override;
    bool drawsImage() const { return drawActor; }
    // The current frame as the display shows it, turned by realAngle.
    void drawImage(const std::shared_ptr<graphics::G>& g);
    void removeAttachedImages() override;
    // Places attached images and the label from the current animation's corner.
    void updateChildrenPositions();
    // Colour-matrix filters of the list, each combined into `cm`, whose
    // matrix the actor's shader then shows; other elements are skipped.
    void setFilter(const rt::ArrayPtr& filters);
    void clearFilters() override;
    // A blend-mode code or name.
    void setBlendMode(const rt::Dynamic& mode);
    void resetBlendMode() override;
    // ---- motion, tweens, the step, mouse state and life cycle ----
    // Speeds: pixels per 100 ms outside normal physics, the body's own in it.
    double getXVelocity() const;
    double getYVelocity() const;
    void setXVelocity(double v);
    void setYVelocity(double v);
    // Degrees.
    void setVelocity(double angle, double speed);
    void accelerateX(double dv);
    void accelerateY(double dv);
    void accelerate(double angle, double amount);
    // A zero direction does nothing.
    void push(double dirX, double dirY, double magnitude);
    void pushInDirection(double angle, double speed);
    void applyImpulse(double dirX, double dirY, double magnitude);
    void applyImpulseInDirection(double angle, double speed);
    // Radians.
    double getAngle() const;
    // Radians unless told otherwise; the engine's seam passes degrees.
    void setAngle(double angle, bool inRadians = true) override;
    void rotate(double angle, bool inRadians = true);
    // Radians per second.
    double getAngularVelocity() const;
    void setAngularVelocity(double omega);
    // A null actor: nothing.
    virtual void follow(const ActorPtr& other);
    void followWithOffset(const ActorPtr& other, int dx, int dy);
    // Tweens on engine time; durations in seconds, a null easing is linear,
    // and 0 s applies at once.
    void moveTo(double x, double y, double duration = 1, const rt::Dynamic& easing = {});
    void moveBy(double dx, double dy, double duration = 1, const rt::Dynamic& easing = {});
    void spinTo(double angle, double duration = 1, const rt::Dynamic& easing = {});
    void spinBy(double delta, double duration = 1, const rt::Dynamic& easing = {});
    void fadeTo(double alpha, double duration) override { fadeTo(alpha, duration, rt::Dynamic()); }
    void fadeTo(double alpha, double duration, const rt::Dynamic& easing);
    void growTo(double scaleX, double scaleY, double duration) override { growTo(scaleX, scaleY, duration, rt::Dynamic()); }
    void growTo(double scaleX, double scaleY, double duration, const rt::Dynamic& easing);
    // Stops every tween of the actor without completing it.
    void cancelTweens() override;
    static void actuateUnloadForTarget(const rt::ObjectPtr& target);
    void onTweenPositionComplete();
    void onTweenAngleComplete();
    // A step a script asks for; the engine steps HUD and always-simulated
    // actors itself.
    void update(double elapsed);
    bool isOnScreen() const;
    bool isInScene() const;
    void checkScreenState();
    bool alwaysSimulates() const { return alwaysSimulate; }
    void makeAlwaysSimulate(bool alterBody = true);
    void makeSometimesSimulate(bool alterBody = true) override;
    void killSelfAfterLeavingScreen() { killLeaveScreen = true; }
    // Over the collision box, scaled and turned as drawn.
    virtual bool isMouseOver();
    bool isMouseDown();
    bool isMouseHover();
    bool isMousePressed();
    bool isMouseReleased();
    void initScripts() override;
    bool isPausable() const;
    bool isDying() const { return dying; }
    // Marks the actor dying after its killed listeners, its type's and its
    // group's; the engine takes it out after the step.
    void die();
    // Out of play for good: body, tweens, tables, listeners and behaviours
    // go; later calls do nothing.
    void destroy() override;
    int getGroupID() const;
    std::shared_ptr<actor::Group> getGroup() const;
    // Without behaviours (destroyed): nothing, false or null.
    void addBehavior(const std::shared_ptr<behavior::Behavior>& behavior);
    void enableBehavior(const std::string& behaviorName);
    void disableBehavior(const std::string& behaviorName);
    // Enables without running any init.
    void enableAllBehaviors() override;
    bool isBehaviorEnabled(const std::string& behaviorName) const;
    bool hasBehavior(const std::string& behaviorName) const;
    rt::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
    void setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value);
    rt::Dynamic say(const std::string& behaviorName, const std::string& message, const rt::ArrayPtr& args);
    rt::Dynamic shout(const std::string& message, const rt::ArrayPtr& args);
    // Without a registry: null, nothing, null.
    rt::Dynamic getActorValue(const std::string& valueName) const;
    void setActorValue(const std::string& valueName, const rt::Dynamic& value);
    // A name stored with null counts as absent.
    rt::Dynamic hasActorValue(const std::string& valueName) const;
    void registerListener(const rt::ArrayPtr& list, const rt::Dynamic& listener) override;
    void removeAllListeners() override;
    void resetListeners() override;
    // ---- collision: simple-physics moves and queries, rigid-body contacts ----
    using CollisionPtr = std::shared_ptr<actor::Collision>;
    // The ID of a tile layer's hidden terrain actor.
    static constexpr int TERRAIN_ACTOR_ID = 100000000;
    void moveActorTo(double x, double y, const rt::Dynamic& groups = {}, bool sweep = false);
    void moveActorTowards(double x, double y, double amount, const rt::Dynamic& groups = {}, bool sweep = false);
    void moveCollideX(const CollisionPtr&, double) {}
    void moveCollideY(const CollisionPtr&, double) {}
    // Trial real positions; the actor is put back before they return.
    ActorPtr collide(int groupID, double x, double y);
    void collideInto(int groupID, double x, double y, const rt::ArrayPtr& list);
    ActorPtr collideTypes(const rt::Dynamic& types, double x, double y);
    ActorPtr collideWith(const ActorPtr& other, double x, double y);
    CollisionPtr getAllCollisionInfo(double xDir, double yDir);
    void fillCollisionInfo(const CollisionPtr& info, const ActorPtr& other, double xDir, double yDir);
    CollisionPtr addCollision(const CollisionPtr& info);
    int alreadyCollided(const rt::ObjectPtr& maskA, const rt::ObjectPtr& maskB) const;
    void clearCollisionInfoList();
    void clearCollidedList();
    void handleCollisionsSimple();
    // The rigid-body contacts of this step turned into records and dispatched.
    void handleCollisions();
    // A contact's key comes from the contact listener of the actor's world;
    // a contact it never keyed is ignored.
    void addContact(b2Contact* contact);
    void removeContact(b2Contact* contact);
    void addRegionContact(b2Contact* contact);
    void removeRegionContact(b2Contact* contact);
    static engine::SceneActorPtr getLastCollidedActor() { return lastCollided.lock(); }
    // The key-level forms the contact listener uses.
    void addContactKey(int key, b2Contact* contact);
    void removeContactKey(int key);
    bool isRegionClass() const { return regionClass(); }
    bool isTerrainClass() const { return terrainClass(); }

protected:
    // Region and Terrain answer true, which the construction tests.
    virtual bool regionClass() const { return false; }
    virtual bool terrainClass() const { return false; }
    // The construction proper, on an actor already owned by a shared pointer.
    void construct(const std::shared_ptr<Engine>& engine, const Args& args);

    // ---- collision: what regions and terrain build their bodies with ----
    b2Fixture* addOwnFixture(const b2FixtureDef& def, int groupID) { return addFixture(def, groupID); }
    void destroyOwnFixtures() { destroyFixtures(); }
    physics::BodyData* ownBodyData() const { return bodyData(); }

private:
    static bool sameShape(const b2Shape& a, const b2Shape& b);
    // Null when the actor has no animation of that name.
    const AnimationShapes* shapesOf(const std::string& animation) const;
    // The default animation's entries of the three tables, kept so that a
    // new life starts on it without looking its name up; each holds while
    // the default's name and its table are unchanged. The tables are held,
    // so one made later cannot take an old one's place unseen.
    struct KeptDefault {
        std::string name;
        rt::MapPtr animations, origins;
        std::uint64_t animationsChanges = 0, originsChanges = 0, shapesChanges = 0;
        std::shared_ptr<graphics::BitmapAnimation> animation;
        fw::PointPtr origin;
        const AnimationShapes* shapes = nullptr;
    };
    KeptDefault kept_;
    // Counts the changes of shapeMap.
    std::uint64_t shapesChanges_ = 0;
    // Whether `name` is the default animation's; the kept entries refreshed.
    bool isDefault(const std::string& name);
    bool keptAnimationHolds() const;
    bool keptOriginHolds() const;
    bool keptShapesHold() const { return kept_.shapesChanges == shapesChanges_; }
    // The switch once the animation is found; `kept`: it is the default.
    void showAnimation(const std::string& name, std::shared_ptr<graphics::BitmapAnimation> next, bool redoShape, bool kept);
    engine::Box2DWorld* physicsWorld() const;
    physics::BodyData* bodyData() const;
    // A body of the engine's world with this actor as its owner; null,
    // traced, without a world.
    b2Body* newBody(const b2BodyDef& def);
    ActorPtr me();
    engine::SceneActorPtr meAsSceneActor();
    // Whether the actor has a rigid body it acts on.
    bool rigid() const;
    void newContactTables();
    // Ends the body's contacts through the contact listener; the regions it
    // touched go into `regions`.
    void endContactsOfBody(std::vector<ActorPtr>& regions);
    bool needsFixtureRebuild(const std::string& next) const;
    // `o`: the animation's origin point; (cx, cy): from it to the frame's
    // centre, pixels.
    void rebuildFixtures(const std::string& animation, const fw::Point& o, double cx, double cy);
    // Makes a fixture on the body and files its group with the world.
    b2Fixture* addFixture(const b2FixtureDef& def, int groupID);
    void destroyFixtures();
    // Sets the body's mass data from `md`, when the actor has one.
    void applyMassData();
    // `md`, made from the body's own when the actor has none yet.
    b2MassData& massData();
    // The body's position in pixels, its world centre in pixels.
    b2Vec2 bodyPixels() const;
    // Whether the position is the body's (normal physics with a body and a
    // physics world).
    bool bodyPlaced() const;
    int halfWidth() const;
    int halfHeight() const;
    void afterPositionSet();
    // setX, setY and setXY: the axes given (null: kept), top-left pixels.
    void place(const double* x, const double* y, bool resetSpeed, bool noCollision);

    // ---- motion, tweens, the step, mouse state and life cycle ----
    void pauseTweens(bool pause);
    // Whether anyone listens under the actor's type or group key in the
    // engine's map (an actor without a type has no type key).
    bool listenedInEngine(const rt::MapPtr& lists) const;
    void updateMouseState();
    // Normalises the direction in place (one shorter than the smallest
    // normal double stays) and keeps it in `dummy`.
    void normalise(double& dirX, double& dirY);
    // ---- collision ----
    // The inclusive pre-test of the two collision boxes.
    bool boxesTouch(const engine::SceneActor& e) const;
    // Whether the candidate passes the box pre-test and the mask test.
    bool meets(Actor& e);
    // The mask `e` offers to this actor's test.
    collision::Mask* offeredMask(Actor& e) const;
    // One axis of a move: `x` true for the horizontal one.
    void moveAxis(double d, bool x, const rt::Dynamic& groups, bool sweep);
    static int keyOfContact(b2Contact* contact, const Actor& by);
    void collideIntoGroup(actor::Group* group, const rt::ArrayPtr& list);
    // collide() in a group already looked up.
    ActorPtr collideIn(actor::Group* group, double x, double y);
    // The groups a move's trials test (collideTypes' groups), looked up
    // once a move: no script runs during a move, so the scene's groups
    // stay as they were. Their storage is kept between moves.
    void lookUpMoveGroups(const rt::Dynamic& groups);
    // collideTypes over those groups; whether it met something.
    bool collideMoveGroups(double x, double y);
    std::vector<actor::Group*> moveGroups_;
    // A move with these groups meets no actor, so it is the plain move:
    // no groups, or a trial-only move whose collideTypes name none.
    bool meetsNoGroup(const rt::Dynamic& groups, bool sweep) const;
    // The same once the groups are known to be some.
    bool hitboxMeetsNoGroup() const;
    // A simple-physics step's move by the actor's speeds, with its groups.
    void moveBySpeed(double elapsed);
    // realX, realY and the collision box from them, the grids not told.
    void placeQuietly(double x, double y);
    // A query's trial position: the box there while the query asks, then
    // back where it was (realX, realY into _x, _y as before). The grids
    // hear of it only if the box did not come back to the same place: no
    // query runs between, and a mover never meets itself.
    void tryAt(double x, double y);
    void endTry();
    double triedColX_ = 0, triedColY_ = 0;
    // Every simple-physics record and its mirror flagged removed.
    void flagSimpleRecordsRemoved();
};

}  // namespace com::tessary::models
