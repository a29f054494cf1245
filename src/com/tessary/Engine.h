#pragma once
// The engine singleton: one object per run that owns the current scene and
// everything built from it (layers, camera, actors, regions, timers, listener
// lists), the scene transitions, the sound channels and the game attributes,
// plus the static settings of the run.
//
// Its code is split by concern: EngineState.cpp (statics, start, game
// attributes, behaviours), EngineLoop.cpp (frame loop and step),
// EngineCamera.cpp, EnginePause.cpp, EngineListeners.cpp (the listener walks),
// EngineScenes.cpp (scene entry), EngineActors.cpp (creating, recycling,
// removing and finding actors), EnginePhysics.cpp (regions, terrain regions,
// joints, units), EngineCollisions.cpp (the scene-wide collision dispatch),
// EngineLayers.cpp (the scene's layers and moving actors between them),
// EngineDraw.cpp (the drawing pass), EngineWindow.cpp, EngineSound.cpp
// (sound ends) and EngineRegistration.cpp (by-name access).

#include "com/tessary/CollisionPairs.h"
#include "com/tessary/behavior/TaskWheel.h"
#include "com/tessary/engine/EngineServices.h"
#include "com/tessary/engine/SceneActor.h"
#include "runtime/Dynamic.h"
#include "runtime/IntHashTable.h"
#include "runtime/Map.h"
#include "runtime/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace com::tessary::engine {
class AnimatedTile;
class SceneNode;
class DrawingContext;
class Box2DWorld;
class PhysicsWorld;
class RootSprite;
class SceneActor;
class SceneRegion;
class SceneBehaviors;
class SceneLayer;
class SceneModel;
class SceneTransition;
class StageView;
}  // namespace com::tessary::engine

namespace com::tessary::behavior {
class BehaviorManager;
class TimedTask;
}

namespace com::tessary::models::actor {
class ActorType;
class Collision;
class Group;
}  // namespace com::tessary::models::actor

namespace com::tessary::models::scene {
class ActorInstance;
}

namespace com::tessary::models::physics {
class JointRecord;
}

class b2Body;
class b2Joint;
class b2Shape;
struct b2Vec2;

namespace com::tessary::event {
class EventMaster;
}

namespace com::tessary {

class Engine : public rt::Object {
public:
    using ActorPtr = std::shared_ptr<engine::SceneActor>;
    using ActorTable = rt::IntHashTable<ActorPtr>;
    using LayerPtr = std::shared_ptr<engine::SceneLayer>;
    using LayerTable = rt::IntHashTable<LayerPtr>;
    using TaskPtr = std::shared_ptr<behavior::TimedTask>;

    // ---- statics ----
    static const std::string DOODAD;
    static const std::string INTERNAL_SHIFT;
    static const std::string INTERNAL_CTRL;
    static inline bool NO_PHYSICS = false;
    static inline bool DEBUG_DRAW = false;
    static inline std::string IMG_BASE;
    static inline double SCALE = 1;
    static inline bool checkedWideScreen = false;
    static inline bool isStandardIOS = false;
    static inline bool isExtendedIOS = false;
    static inline bool isIPhone6 = false;
    static inline bool isIPhone6Plus = false;
    static inline bool isIPhoneX = false;
    static inline bool isTabletIOS = false;
    // The live engine; it owns itself through this until resetStatics.
    static inline std::shared_ptr<Engine> engine;
    static inline bool landscape = false;
    static inline bool limitCameraToScene = true;
    // Scaled pixels.
    static inline double cameraX = 0;
    static inline double cameraY = 0;
    static inline double screenScaleX = 0;
    static inline double screenScaleY = 0;
    static inline double unzoomedScaleX = 0;
    static inline double unzoomedScaleY = 0;
    static inline int screenOffsetX = 0;
    static inline int screenOffsetY = 0;
    // Game pixels.
    static inline int screenWidth = 0;
    static inline int screenHeight = 0;
    static inline int screenWidthHalf = 0;
    static inline int screenHeightHalf = 0;
    static inline int sceneWidth = 0;
    static inline int sceneHeight = 0;
    static inline bool paused = false;
    static inline bool started = false;
    static std::shared_ptr<event::EventMaster> events;
    static inline int ITERATIONS = 3;
    static inline double physicsScale = 10;
    // Off-screen tolerance, game pixels.
    static inline int paddingLeft = 0;
    static inline int paddingRight = 0;
    static inline int paddingTop = 0;
    static inline int paddingBottom = 0;
    static inline std::string portalAppID;
    static inline std::string portalAppKey;
    static inline rt::ObjectPtr movieClip;
    static inline std::shared_ptr<engine::StageView> stage;
    // Milliseconds.
    static inline int STEP_SIZE = 10;
    static inline int MS_PER_SEC = 1000;
    static inline double elapsedTime = 0;
    static inline double timeScale = 1;
    static inline int totalElapsedTime = 0;
    static inline bool debug = false;
    static inline rt::ObjectPtr debugDrawer;

    // ---- construction and start ----
    // Field start values only; create() runs the rest of the start.
    explicit Engine(engine::EngineServices services);
    ~Engine() override;

    // Builds the engine under `root`, makes it the live engine, registers its
    // stage listeners and begins with Config.initSceneID.
    static std::shared_ptr<Engine> create(std::shared_ptr<engine::RootSprite> root, engine::EngineServices services);
    void begin(int initSceneID);
    // Whole-game reload: stage listeners off, statics back to their start.
    static void resetStatics();

    // ---- game attributes and scene behaviours ----
    rt::Dynamic getGameAttribute(const std::string& name);
    void setGameAttribute(const std::string& name, const rt::Dynamic& value);
    rt::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
    void setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value);
    rt::Dynamic say(const std::string& behaviorName, const std::string& msg, const rt::ArrayPtr& args);
    rt::Dynamic shout(const std::string& msg, const rt::ArrayPtr& args);
    // Also true from a switch's request until its scene is entered: a
    // zero-length leaving transition is never active, and scripts that
    // test this before switching would otherwise switch twice.
    bool isTransitioning();
    bool isTransitioningOut();

    // ---- frame loop ----
    void onUpdate();
    // `now`: the timer value of this frame, milliseconds.
    void postUpdate(double now);
    // One step of `elapsed` milliseconds.
    void update(double elapsed);
    void addTask(const TaskPtr& task);
    void removeTask(const TaskPtr& task);
    // Brings a listed task's timer up to the steps counted so far.
    void syncTask(behavior::TimedTask& task);
    void draw();

    // ---- pause ----
    void pause();
    void unpause();
    static bool isPaused();

    // ---- camera ----
    // Game pixels.
    void moveCamera(double x, double y);
    void cameraFollow(const ActorPtr& actor, bool lockX = true, bool lockY = true);
    void setZoom(double zoom);
    // Intensity: fraction of the screen size; duration: seconds.
    void shakeScreen(double intensity, double duration);
    void stopShakingScreen();
    void setOffscreenTolerance(int top, int left, int bottom, int right);

    // ---- scene switching and loading (EngineScenes.cpp) ----
    // Ignored while a transition is active. Null or zero-length transitions
    // become plain ones: a leaving one of 0 s, an entering one of 1 s.
    void switchScene(int sceneID, const std::shared_ptr<engine::SceneTransition>& leaveWith = nullptr,
                     const std::shared_ptr<engine::SceneTransition>& enterWith = nullptr);
    void enterScene();
    void cleanup();
    // Rebuilds what depends on the screen after a full-screen or scaling change.
    void reloadScreen();
    // -1 or an unknown ID: Config.initSceneID.
    void loadScene(int sceneID);
    void initPhysics();
    void loadTerrain();
    void loadRegions();
    void loadTerrainRegions();
    void loadActors();
    void loadCamera();
    void loadJoints();
    void loadDeferredActors();
    void initActorScripts();
    // Attaches the behaviours of the values (behaviour ID text ->
    // BehaviorInstance) to the manager and, with `initialize`, starts them.
    static void initBehaviors(behavior::BehaviorManager& manager, const rt::MapPtr& behaviorValues, rt::Object* parent, Engine& game,
                              bool initialize);

    // ---- actors (EngineActors.cpp) ----
    using TypePtr = std::shared_ptr<models::actor::ActorType>;
    using GroupPtr = std::shared_ptr<models::actor::Group>;
    // Element ID asking for a fresh actor ID.
    static constexpr int FRESH_ACTOR_ID = 100000000;
    // Where recycled actors are parked, pixels.
    static constexpr double PARKED = 1000000;
    ActorPtr createActor(const std::shared_ptr<models::scene::ActorInstance>& ai);
    // Pixels; null without a type.
    ActorPtr createActorOfType(const TypePtr& type, double x, double y, int layerID);
    // `layerOrder`: FRONT, MIDDLE or BACK.
    ActorPtr getRecycledActorOfType(const TypePtr& type, double x, double y, int layerOrder);
    ActorPtr getRecycledActorOfTypeOnLayer(const TypePtr& type, double x, double y, int layerID);
    // The type's pool list; null when it has none.
    rt::ArrayPtr getRecycledActorsOfType(const TypePtr& type);
    void createActorInNextScene(const TypePtr& type, double x, double y, int layerID);
    void recycleActor(const ActorPtr& actor);
    void removeActor(const ActorPtr& actor);
    void optimizePool();
    // A recycled flag written other than by the engine's recycle and reuse
    // (by name): every reuse looks through its whole pool again.
    void poolFlagWritten() { poolLooks.from.clear(); }
    ActorPtr getActor(int ID);
    // The live list itself: recycled actors included (callers test isAlive).
    rt::ArrayPtr getActorsOfType(const TypePtr& type);
    // ID -1000 with an actor: the actor's group.
    GroupPtr getGroup(int ID, const ActorPtr& actor = nullptr);
    // Unknown names give group 3.
    GroupPtr getGroupByName(const std::string& name);
    int getNumberOfActorsWithinLayer(const LayerPtr& layer);

    // ---- regions, terrain regions, joints, units (EnginePhysics.cpp) ----
    using RegionPtr = std::shared_ptr<engine::SceneRegion>;
    using JointPtr = std::shared_ptr<models::physics::JointRecord>;
    using ShapePtr = std::shared_ptr<b2Shape>;
    // Pixels.
    RegionPtr createBoxRegion(double x, double y, double w, double h);
    RegionPtr createCircularRegion(double x, double y, double r);
    RegionPtr createRegion(double x, double y, const ShapePtr& shape, bool offset = false);
    void addRegion(const RegionPtr& region);
    void removeRegion(int ID);
    RegionPtr getRegion(int ID);
    ActorTable* getRegions() { return regions.get(); }
    bool isInRegion(const ActorPtr& actor, const RegionPtr& region);
    int nextRegionID();
    RegionPtr createBoxTerrainRegion(double x, double y, double w, double h, int groupID = 1);
    RegionPtr createCircularTerrainRegion(double x, double y, double r, int groupID = 1);
    RegionPtr createTerrainRegion(double x, double y, const ShapePtr& shape, bool offset = false, int groupID = 1);
    void addTerrainRegion(const RegionPtr& terrain);
    void removeTerrainRegion(int ID);
    RegionPtr getTerrainRegion(int ID);
    rt::MapPtr getTerrainRegions() { return terrainRegions; }
    int nextTerrainRegionID();
    // Joints need a world; a missing body two is the world's ground body.
    // Anchors and axes as given by the operation; translations and speeds
    // of sliding joints in pixels.
    JointPtr createHingeJoint(b2Body* one, b2Body* two = nullptr, const b2Vec2* anchor = nullptr, int ID = -1, bool collide = false,
                              bool limit = false, bool motor = false, double lower = 0, double upper = 0, double torque = 0,
                              double speed = 0);
    JointPtr createSlidingJoint(b2Body* one, b2Body* two = nullptr, const b2Vec2* axis = nullptr, int ID = -1, bool collide = false,
                                bool limit = false, bool motor = false, double lower = 0, double upper = 0, double force = 0,
                                double speed = 0);
    JointPtr createStickJoint(b2Body* one, b2Body* two, int ID = -1, bool collide = false, double damping = 0, double frequency = 0);
    JointPtr createCustomStickJoint(b2Body* one, double x1, double y1, b2Body* two, double x2, double y2);
    void addJoint(const JointPtr& joint);
    JointPtr getJoint(int ID);
    void destroyJoint(const JointPtr& joint);
    int nextJointID();
    void enableGlobalSleeping();
    void disableGlobalSleeping();
    static double toPhysicalUnits(double v);
    static double toPixelUnits(double v);
    static b2Vec2& vToPhysicalUnits(b2Vec2& v);
    static b2Vec2& vToPixelUnits(b2Vec2& v);
    double getPhysicalWidth() const { return physicalWidth; }
    double getPhysicalHeight() const { return physicalHeight; }

    // ---- collisions (EngineCollisions.cpp) ----
    // Hands an actor's collision record to the scene-wide listeners.
    void handleCollision(const ActorPtr& a, const std::shared_ptr<models::actor::Collision>& event);
    // The same, for a caller that holds the record's other actor already.
    void handleCollisionWith(const ActorPtr& a, const std::shared_ptr<models::actor::Collision>& event, const ActorPtr& other);
    // The same, for a caller that holds both actors and a record. Inline:
    // every rigid-body record of a step comes here, and while the scene has
    // no collision listener all it does is note the pair.
    void handleCollisionWith(const engine::SceneActor& a, models::actor::Collision& event, const engine::SceneActor& other) {
        if (!collisionListeners) return;
        if (collisionListeners->size() == 0) {
            if (collisionPairs) collisionPairs->note(a.ID, other.ID);
            return;
        }
        dispatchCollision(a, event, other);
    }

    // ---- layers (EngineLayers.cpp) ----
    // Order identifiers of getLayerByOrder.
    static constexpr int FRONT = 0;
    static constexpr int MIDDLE = 1;
    static constexpr int BACK = 2;
    // Builds the lookups and the drawing order of the loaded scene's layers.
    void initLayers();
    void insertLayer(const LayerPtr& layer, int order);
    void removeLayer(const LayerPtr& layer);
    void refreshLayers();
    void moveLayerToOrder(const LayerPtr& layer, int order);
    // refType 0: ref is an ID (decimal or "0x" hexadecimal); else a name.
    // Deprecated: use getLayerById or getLayerByName.
    LayerPtr getLayer(int refType, const std::string& ref);
    // A missing layer is traced and answered by the top layer.
    LayerPtr getLayerById(int ID);
    LayerPtr getLayerByName(const std::string& name);
    LayerPtr getLayerByOrder(int order);
    int getTopLayer();
    int getMiddleLayer();
    int getBottomLayer();
    int getNextLayerID();
    int getNumberOfLayers();
    int getOrderOfLayer(const LayerPtr& layer);
    // Without y both factors are x.
    void setLayerScrollFactor(const LayerPtr& layer, double x, std::optional<double> y = std::nullopt);
    void setScrollFactor(int layerID, double x, std::optional<double> y = std::nullopt);
    void moveActorToLayer(const ActorPtr& actor, const LayerPtr& layer);
    void removeActorFromLayer(const ActorPtr& actor, const LayerPtr& layer);
    void bringForward(const ActorPtr& actor);
    void sendBackward(const ActorPtr& actor);
    void bringToFront(const ActorPtr& actor);
    void sendToBack(const ActorPtr& actor);

    // ---- window, focus and screen shaders ----
    void setFullScreen(bool on);
    void toggleFullScreen();
    // The window's own full-screen flag.
    bool isInFullScreen();
    void onWindowFullScreen();
    void onWindowResize();
    void onWindowRestore();
    // A keyboard event: Escape leaves full screen. Reached only by name.
    void onKeyDown(const rt::ObjectPtr& event);
    void onFocus();
    void onFocusLost();
    void focusChanged(bool lost);
    // A pass drawing to the screen replaces every pass when one drawing to
    // the screen is there already; chained passes are appended.
    void addShader(const rt::ObjectPtr& pass, bool addToDisplay = true);
    void clearShaders();
    void resetShaders();
    // Swaps the shader layer and the HUD layer in the root.
    void toggleShadersForHUD();
    // The scene's colour background, or the one given, over the screen.
    void setColorBackground();
    void setColorBackground(const rt::ObjectPtr& background);
    void setStatsVisible(bool visible);

    // ---- sounds ----
    // A channel's sound ended by itself: frees the channel, then tells the
    // sound's and the channel's listeners.
    void soundFinished(int channelNum);

    // ---- listener walks ----
    static void invokeListeners(const rt::ArrayPtr& listeners);
    static void invokeListeners2(const rt::ArrayPtr& listeners, const rt::Dynamic& a);
    static void invokeListeners3(const rt::ArrayPtr& listeners, const rt::Dynamic& a, const rt::Dynamic& b);
    static void invokeListeners4(const rt::ArrayPtr& listeners, const rt::Dynamic& a, const rt::Dynamic& b, const rt::Dynamic& c);
    static void invokeListeners5(const rt::ArrayPtr& listeners, const rt::Dynamic& a, const rt::Dynamic& b, const rt::Dynamic& c,
                                 const rt::Dynamic& d);
    static void invokeListeners6(const rt::ArrayPtr& listeners, const rt::Dynamic& a, const rt::Dynamic& b, const rt::Dynamic& c,
                                 const rt::Dynamic& d, const rt::Dynamic& e);

    const engine::EngineServices& services() const { return services_; }
    // Null when nobody watches; `live` also when there is no live engine.
    engine::EngineWatcher* watcher() const { return services_.watcher.get(); }
    static engine::EngineWatcher* liveWatcher() { return engine ? engine->watcher() : nullptr; }

    // ---- instance fields, in declaration order ----
    double zoomMultiplier = 1.0;
    bool isHUDZoomable = false;
    std::shared_ptr<engine::PhysicsWorld> world;
    double gravityX = 0;
    double gravityY = 0;
    double physicalWidth = 0;
    double physicalHeight = 0;
    std::shared_ptr<engine::SceneTransition> leave;
    std::shared_ptr<engine::SceneTransition> enter;
    int sceneToEnter = 0;
    // Milliseconds.
    int shakeTimer = 0;
    double shakeIntensity = 0;
    bool isShaking = false;
    std::shared_ptr<engine::SceneModel> scene;
    ActorPtr camera;
    bool sceneInitialized = false;
    std::vector<rt::ObjectPtr> channels;
    std::vector<TaskPtr> tasks;
    std::unique_ptr<ActorTable> regions;
    rt::MapPtr terrainRegions;
    rt::MapPtr joints;
    std::shared_ptr<engine::RootSprite> root;
    std::shared_ptr<engine::SceneNode> colorLayer;
    std::shared_ptr<engine::SceneNode> master;
    LayerPtr hudLayer;
    std::shared_ptr<engine::SceneNode> transitionLayer;
    std::shared_ptr<engine::SceneNode> debugLayer;
    std::shared_ptr<engine::DrawingContext> g;
    rt::MapPtr groups;
    rt::MapPtr reverseGroups;
    std::unique_ptr<ActorTable> allActors;
    int nextID = 0;
    rt::MapPtr actorsPerLayer;
    rt::MapPtr actorsOfType;
    rt::MapPtr recycledActorsOfType;
    // Each type's pool again, as actors in the pool's order: a reuse looks
    // for the first parked one here rather than casting every entry.
    std::unordered_map<int, std::vector<ActorPtr>> pooledActors;
    // Where each pooled actor stands in its type's pool, and per type where
    // a reuse's look starts: no actor before it was parked when the last
    // look passed, and a recycle moves the start back to the actor it parks.
    struct PoolLooks {
        struct Place {
            int type = 0;
            std::size_t index = 0;
        };
        std::unordered_map<const engine::SceneActor*, Place> places;
        std::unordered_map<int, std::size_t> from;
        void clear() {
            places.clear();
            from.clear();
        }
    };
    PoolLooks poolLooks;
    rt::ArrayPtr actorsToCreateInNextScene;
    // The loaded scene's own table once initLayers ran.
    std::shared_ptr<LayerTable> layers;
    rt::MapPtr layersByName;
    std::vector<LayerPtr> interactiveLayers;
    std::vector<LayerPtr> backgroundLayers;
    rt::MapPtr dynamicTiles;
    std::vector<std::shared_ptr<engine::AnimatedTile>> animatedTiles;
    LayerPtr topLayer;
    LayerPtr bottomLayer;
    LayerPtr middleLayer;
    rt::MapPtr layersToDraw;
    bool tileUpdated = false;
    rt::MapPtr loadedAtlases;
    rt::MapPtr atlasesToLoad;
    rt::MapPtr atlasesToUnload;
    rt::ArrayPtr actorsToCreate;
    rt::MapPtr gameAttributes;
    std::shared_ptr<engine::SceneBehaviors> behaviors;
    // Milliseconds.
    double lastTime = 0;
    double acc = 0;
    // Game units.
    double mx = 0;
    double my = 0;
    std::unique_ptr<CollisionPairs> collisionPairs;
    std::vector<ActorPtr> disableCollisionList;
    bool keyPollOccurred = false;
    rt::MapPtr whenKeyPressedListeners;
    bool hasKeyPressedListeners = false;
    rt::ArrayPtr whenAnyKeyPressedListeners;
    rt::ArrayPtr whenAnyKeyReleasedListeners;
    rt::ArrayPtr whenAnyGamepadPressedListeners;
    rt::ArrayPtr whenAnyGamepadReleasedListeners;
    rt::MapPtr whenTypeGroupCreatedListeners;
    rt::MapPtr whenTypeGroupDiesListeners;
    rt::MapPtr typeGroupPositionListeners;
    rt::MapPtr collisionListeners;
    rt::MapPtr soundListeners;
    rt::MapPtr channelListeners;
    rt::ArrayPtr whenUpdatedListeners;
    rt::ArrayPtr whenDrawingListeners;
    rt::ArrayPtr whenMousePressedListeners;
    rt::ArrayPtr whenMouseReleasedListeners;
    rt::ArrayPtr whenMouseMovedListeners;
    rt::ArrayPtr whenMouseDraggedListeners;
    rt::ArrayPtr whenPausedListeners;
    rt::ArrayPtr whenSwipedListeners;
    rt::ArrayPtr whenMTStartListeners;
    rt::ArrayPtr whenMTDragListeners;
    rt::ArrayPtr whenMTEndListeners;
    rt::ArrayPtr whenFocusChangedListeners;
    rt::ArrayPtr nativeListeners;
    rt::ObjectPtr shader;
    std::shared_ptr<engine::SceneNode> shaderLayer;
    rt::ArrayPtr shaders;
    bool isFullScreen = false;
    rt::ObjectPtr stats;

private:
    void runTasks();
    // handleCollisionWith's walk of the scene's lists.
    void dispatchCollision(const engine::SceneActor& a, models::actor::Collision& event, const engine::SceneActor& other);
    // The world as Box2D, traced as `what` when there is none.
    engine::Box2DWorld* box2d(const char* what);
    JointPtr registerJoint(engine::Box2DWorld& world, b2Joint* joint, int ID);
    RegionPtr placeRegion(RegionPtr region, double x, double y, bool offset);
    void walkTypeGroupListeners(const rt::MapPtr& lists, const ActorPtr& actor);
    void runActorPass(double elapsed);
    void makeSceneContainers();
    void dropSceneContainers();
    void listenToStage();
    // Places an interactive layer as the next child of master (initLayers).
    void placeInteractiveLayer(const LayerPtr& layer, int& counter, bool& bottomFound, bool& middleFound);
    void rankInteractiveLayer(const LayerPtr& layer, int& counter, bool& bottomFound, bool& middleFound);
    // Walks the interactive layers from the actor's one by `step`.
    void stepActorLayer(const ActorPtr& actor, int step);
    static void stopListeningToStage();

    engine::EngineServices services_;
    std::uint64_t taskWalk_ = 0;
    // The key listener names of the step's walk, kept for their storage.
    std::vector<rt::Dynamic> keyNames_;
    // Task walks under way, and whether a recycle during one left tasks in
    // the list for its end to take out (the walk passes over them).
    int taskWalks_ = 0;
    bool tasksDroppedInWalk_ = false;

    // Beside each entry of `tasks`, in its order, what the walk needs to
    // leave a task not yet due untouched (see EngineLoop.cpp).
    struct TaskSlot {
        behavior::TimedTask* task = nullptr;
        engine::SceneActor* actor = nullptr;
        // The walk the task is due in; NEVER once its count stopped.
        std::uint64_t due = 0;
        // The listing: the numbers grow along the list, so a slot is found
        // by its number.
        std::uint64_t listing : 63 = 0;
        // For the sweep after the walk: the task may leave the list.
        std::uint64_t sweep : 1 = 0;
    };
    std::vector<TaskSlot> taskSlots_;
    // The slots' listings by due walk, while it is valid; the listings due
    // in the walk under way.
    behavior::TaskWheel dueTasks_;
    bool wheelValid_ = false;
    std::vector<std::uint64_t> dueNow_;
    std::uint64_t listings_ = 0;
    // Whether each walk counts down every listed task without reaching it
    // (a timer holds its count up to its countedTo, the walks since are
    // counted by the slots); in a walk that reaches only what is due, the
    // listing it reached last: those after it are not counted in it yet.
    bool countsUnreached_ = true;
    bool walkingDue_ = false;
    std::uint64_t reachedListing_ = 0;
    // No slot marked for the sweep has a lower listing.
    std::uint64_t sweepFrom_ = 0;
    // The step the slots count in, the ties by name they know of, and
    // whether a task may be listed twice (every walk reaches all then).
    int slotStep_ = 0;
    std::uint64_t actorTiesSeen_ = 0;
    bool duplicates_ = false;
    // The slot of the task running now.
    std::size_t walkAt_ = 0;
    void dropTasksOf(engine::SceneActor& actor);
    void clearTasks();
    TaskSlot newSlot(const TaskPtr& task);
    // The walk up to which the slot of `listing` counted its task.
    std::uint64_t countedFor(std::uint64_t listing) const;
    std::size_t slotOf(std::uint64_t listing, std::size_t near) const;
    bool slotsMatch() const;
    void markSweep(TaskSlot& slot);
    void setDue(TaskSlot& slot, std::uint64_t due);
    void syncSlots();
    void rebuildSlots();
    void rebuildWheel(std::uint64_t walk);
    void reachAllFrom(std::uint64_t walk);
    template <class Ends>
    void removeTasksWhere(Ends ends, std::size_t from = 0);
};

}  // namespace com::tessary
