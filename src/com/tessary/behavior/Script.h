#pragma once
// Base of every game script: the fields every script carries (its
// behaviour, property-change functions, the attribute name map), the three
// operations a generated class overrides, and the class-level data and
// statics of the scripting interface.
//
// Scripts are created, written and messaged by name only; see
// ScriptAttributes for the shape of a generated class.

#include "com/tessary/engine/SceneActor.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace fw {
class Point;
class Rectangle;
}

namespace com::tessary {
class Engine;
}

namespace com::tessary::engine {
class SceneRegion;
}

namespace com::tessary::models::actor {
class Collision;
class Group;
}  // namespace com::tessary::models::actor

namespace rt {
template <class C>
class ClassBuilder;
struct EmptyInstance;
}

class b2Fixture;

namespace com::tessary::behavior {

class Behavior;
class TimedTask;

class Script : public rt::Object {
public:
    Script();
    // A generated class's script: `names` is its class's name map (see
    // classNames), shared by every script of the class; the property lists
    // are made when a property listener is first added. A script starts a
    // new life of its actor this way, so it is made without allocation
    // beyond the object itself.
    explicit Script(rt::MapPtr names);
    // The object set-up alone: every field null or false.
    explicit Script(rt::EmptyInstance);

    // Display name -> field name, frozen: made once per class and shared.
    static rt::MapPtr classNames(std::initializer_list<std::pair<const char*, const char*>> names);
    // The name map of every class without attributes.
    static const rt::MapPtr& noNames();

    // A message the script has no member for, or whose handler failed.
    virtual void forwardMessage(const std::string& msg);
    // Start-up, run once after the attributes are written.
    virtual void init();
    virtual void disableThisBehavior();

    // The field name of an attribute display name; any other text unchanged.
    std::string toInternalName(const std::string& name) const;
    // The same without a copy: the class's field name or `name` itself.
    const std::string& internalName(const std::string& name) const;
    // Calls the property-change functions registered under `name`.
    void propertyChanged(const std::string& name, const rt::Dynamic& value);
    // Tweens the named attribute field to `toValue` over `duration` seconds
    // (1 when not given) of engine time; a null easing is the library's.
    void tweenNumber(const std::string& attributeName, double toValue, std::optional<double> duration, const rt::Dynamic& easing);

    // ---- listener registration (ScriptListeners.cpp) ----
    // Each appends `func` to one list of an actor, a region or the engine
    // (keyed lists are made on first use). From an actor script the pair is
    // also recorded on the script's own actor, which takes `func` out of
    // that list again when it dies or is recycled. A null actor or region
    // where one is needed is traced and nothing is registered.
    void addWhenCreatedListener(const engine::SceneActorPtr& actor, const rt::Dynamic& func);
    void addWhenKilledListener(const engine::SceneActorPtr& actor, const rt::Dynamic& func);
    // A null actor: the actor script's own actor, else the scene-wide list.
    void addWhenUpdatedListener(const engine::SceneActorPtr& actor, const rt::Dynamic& func);
    void addWhenDrawingListener(const engine::SceneActorPtr& actor, const rt::Dynamic& func);
    void addActorEntersRegionListener(const std::shared_ptr<engine::SceneRegion>& region, const rt::Dynamic& func);
    void addActorExitsRegionListener(const std::shared_ptr<engine::SceneRegion>& region, const rt::Dynamic& func);
    void addActorPositionListener(const engine::SceneActorPtr& actor, const rt::Dynamic& func);
    // Keys: an actor type ID, or a group ID + 1000000, stored as given.
    void addActorTypeGroupPositionListener(int key, const rt::Dynamic& func);
    void addCollisionListener(const engine::SceneActorPtr& actor, const rt::Dynamic& func);
    void addSceneCollisionListener(int key1, int key2, const rt::Dynamic& func);
    // Key: a control name.
    void addKeyStateListener(const std::string& key, const rt::Dynamic& func);
    void addAnyKeyPressedListener(const rt::Dynamic& func);
    void addAnyKeyReleasedListener(const rt::Dynamic& func);
    void addAnyGamepadPressedListener(const rt::Dynamic& func);
    void addAnyGamepadReleasedListener(const rt::Dynamic& func);
    void addMousePressedListener(const rt::Dynamic& func);
    void addMouseReleasedListener(const rt::Dynamic& func);
    void addMouseMovedListener(const rt::Dynamic& func);
    void addMouseDraggedListener(const rt::Dynamic& func);
    void addMouseOverActorListener(const engine::SceneActorPtr& actor, const rt::Dynamic& func);
    void addPauseListener(const rt::Dynamic& func);
    void addFocusChangeListener(const rt::Dynamic& func);
    void addSwipeListener(const rt::Dynamic& func);
    // `obj`: a sound, or else a channel number.
    void addSoundListener(const rt::Dynamic& obj, const rt::Dynamic& func);
    // `obj`: an actor type or a group object.
    void addWhenTypeGroupCreatedListener(const rt::Dynamic& obj, const rt::Dynamic& func);
    void addWhenTypeGroupKilledListener(const rt::Dynamic& obj, const rt::Dynamic& func);
    // Native listeners stay until the engine renews its lists.
    void addMobileAdListener(int type, const rt::Dynamic& func);
    void addGameCenterListener(int type, const rt::Dynamic& func);
    void addMobileKeyboardListener(int type, const rt::Dynamic& func);
    // Multi-touch is not handed to scripts: these register nothing.
    void addMultiTouchStartListener(const rt::Dynamic&) {}
    void addMultiTouchMoveListener(const rt::Dynamic&) {}
    void addMultiTouchEndListener(const rt::Dynamic&) {}
    // Attribute field names; a function on two properties is paired so that
    // propertyChanged can take it out of both.
    void addPropertyChangeListener(const std::string& propertyKey, const std::optional<std::string>& propertyKey2, const rt::Dynamic& func);
    // A new empty map of property lists; pairs and checkProperties stay.
    void clearListeners();
    // The group of the touching shape as a collision handler sees it; in
    // normal physics `shape` is the touching fixture.
    std::shared_ptr<models::actor::Group> internalGetGroup(const engine::SceneActorPtr& actor, b2Fixture* shape,
                                                           const std::shared_ptr<models::actor::Collision>& collision);
    // Adds the operations above to Script's members by name.
    static void declareListenerMethods(rt::ClassBuilder<Script>& table);

    // ---- instance fields, in declaration order ----
    // The behaviour that owns this script; it owns the script.
    std::weak_ptr<Behavior> wrapper;
    // Property name -> list of functions.
    rt::MapPtr propertyChangeListeners;
    // Function -> [list of the first property, list of the second].
    rt::MapPtr equalityPairs;
    bool checkProperties = false;
    // Attribute display name -> field name; a generated class's is shared
    // and frozen.
    rt::MapPtr nameMap;
    bool scriptInit = false;

    // ---- class-level data ----
    // Set through the engine's script link; an observer of the live engine.
    static inline std::weak_ptr<Engine> engine;
    static constexpr int FRONT = 0;
    static constexpr int MIDDLE = 1;
    static constexpr int BACK = 2;
    static constexpr int CHANNELS = 32;
    static inline engine::SceneActorPtr lastCreatedActor;
    static inline rt::ObjectPtr lastCreatedJoint;
    static inline engine::SceneActorPtr lastCreatedRegion;
    static inline engine::SceneActorPtr lastCreatedTerrainRegion;
    // Game units: where the mouse was last pressed and released.
    static inline double mpx = 0;
    static inline double mpy = 0;
    static inline double mrx = 0;
    static inline double mry = 0;
    // Scratch objects the interface reuses; the physics vector is kept as a
    // point (x, y in physics units).
    static std::shared_ptr<fw::Point> dummyVec;
    static std::shared_ptr<fw::Rectangle> dummyRect;
    static std::shared_ptr<fw::Point> dummyPoint;
    static const std::string BASE_64_ENCODINGS;
    static const std::string BASE_64_PADDING;

    // The live engine, or null.
    static std::shared_ptr<Engine> liveEngine();
    // Before a new engine is made: no engine, no last-created objects, the
    // mouse positions 0; the scratch objects stay.
    static void resetStatics();

    // ---- scene behaviours ----
    static rt::Dynamic sayToScene(const std::string& behaviorName, const std::string& msg, const rt::ArrayPtr& args);
    static rt::Dynamic shoutToScene(const std::string& msg, const rt::ArrayPtr& args);
    static rt::Dynamic getValueForScene(const std::string& behaviorName, const std::string& attributeName);
    static void setValueForScene(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value);
    static bool sceneHasBehavior(const std::string& behaviorName);
    static void enableBehaviorForScene(const std::string& behaviorName);
    static void disableBehaviorForScene(const std::string& behaviorName);
    static bool isBehaviorEnabledForScene(const std::string& behaviorName);

    // ---- timers and tweens ----
    // Milliseconds, cut to an integer toward zero; actor null: scene-wide.
    static std::shared_ptr<TimedTask> runLater(double delay, const rt::FunctionPtr& toExecute, const engine::SceneActorPtr& actor);
    static std::shared_ptr<TimedTask> runPeriodically(double interval, const rt::FunctionPtr& toExecute,
                                                      const engine::SceneActorPtr& actor);
    // Stored in Engine::timeScale; nothing reads it.
    static void setTimeScale(double scale);
    static void abortTween(const rt::Dynamic&) {}
};

using ScriptPtr = std::shared_ptr<Script>;

}  // namespace com::tessary::behavior
