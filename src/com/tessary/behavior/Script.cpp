/*
 * Gives game scripts their common base: attribute names, property-change calls, tweens, and static
 * access to the scene's behaviours and to timers. A name map turns an attribute's display name
 * into the field name that tweens work on. Scene calls lock a weak link to the engine and give
 * null, false or no effect while no engine is alive. During static initialisation the members are
 * entered by name in one table, to which the other Script families add their own statics.
 */
#include "com/tessary/behavior/Script.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptBackgrounds.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptFilters.h"
#include "com/tessary/behavior/ScriptImages.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptLayers.h"
#include "com/tessary/behavior/ScriptResources.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptServices.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/behavior/ScriptTiles.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/behavior/TimedTask.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "framework/tween/Actuate.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/ConvertWeak.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::tessary::behavior {

// Defined here because the header only forward-declares Point and Rectangle, while make_shared
// needs the full types. Each is a single shared object that is reused, so code that wants to keep
// the values must copy them.
std::shared_ptr<fw::Point> Script::dummyVec = std::make_shared<fw::Point>();
std::shared_ptr<fw::Rectangle> Script::dummyRect = std::make_shared<fw::Rectangle>();
std::shared_ptr<fw::Point> Script::dummyPoint = std::make_shared<fw::Point>();
// A character's position is its six-bit value: A is 0, a is 26, the digit 0 is 52 and / is 63.
// Reordering the string would change the encoding.
const std::string Script::BASE_64_ENCODINGS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const std::string Script::BASE_64_PADDING = "=";

// The pair map is keyed by object because its keys are functions, whereas the other two maps are
// keyed by names.
Script::Script()
    : propertyChangeListeners(rt::Map::make()), equalityPairs(rt::Map::make(rt::Map::KeyKind::Object)), nameMap(rt::Map::make()) {}

// Both property maps stay null here, so propertyChanged has to test each of them before use.
Script::Script(rt::MapPtr names) : nameMap(std::move(names)) {}

// Even the name map stays null on this path, which is why internalName checks it first.
Script::Script(rt::EmptyInstance) {}

// Frozen before it is handed out: the scripts of a class share the map, so a write through one of
// them would rename attributes for all.
rt::MapPtr Script::classNames(std::initializer_list<std::pair<const char*, const char*>> names) {
    auto map = rt::Map::make();
    for (const auto& [display, field] : names) map->set(display, field);
    map->freeze();
    return map;
}

// Built on the first call and then kept, so a caller does not depend on this file's own statics
// having been initialised already.
const rt::MapPtr& Script::noNames() {
    static const rt::MapPtr none = classNames({});
    return none;
}

void Script::forwardMessage(const std::string&) {}

void Script::init() {}

// Goes by name through the live engine's manager instead of touching the owner directly. Without
// an engine, an owner or a manager of this type, nothing happens.
void Script::disableThisBehavior() {
    auto e = liveEngine();
    auto owner = wrapper.lock();
    if (!e || !owner) return;
    if (auto manager = std::dynamic_pointer_cast<BehaviorManager>(e->behaviors)) manager->disableBehavior(owner->name);
}

// A miss, a null map or an entry that is not a string falls back to the argument. The result may
// then refer to `name` itself, so it must not outlive a temporary passed in; toInternalName
// returns a copy for such callers.
const std::string& Script::internalName(const std::string& name) const {
    if (nameMap) {
        const rt::Dynamic& field = nameMap->lookup(name);
        if (field.isString()) return field.stringValue();
    }
    return name;
}

std::string Script::toInternalName(const std::string& name) const { return internalName(name); }

// Runs the functions listed for one property while allowing them to take themselves out of the
// list during the call. The name is looked up as given, without internalName, so it has to be the
// key the functions were registered under.
void Script::propertyChanged(const std::string& name, const rt::Dynamic& value) {
    if (!checkProperties || !propertyChangeListeners) return;
    rt::ArrayPtr list = propertyChangeListeners->lookup(name).asArray();
    if (!list) return;
    // The length is read again on each pass because a function may add to or remove from this same
    // list; one appended during the loop is still called.
    for (int i = 0; i < list->length(); ++i) {
        // Held as a local value, since f is still needed for the checks below after the function
        // has removed itself from the list.
        rt::Dynamic f = list->get(i);
        try {
            // The function receives the list as its second argument, which gives it the means to
            // remove itself. An entry that is not a function is passed over.
            if (rt::FunctionPtr fn = f.asFunction()) fn->call({value, rt::Dynamic(list)});
        } catch (const rt::ScriptError& e) {
            // A script error in one function is traced and the loop goes on, so the remaining
            // functions still hear of the change. Removal is checked after a failure too.
            RT_TRACE("com.tessary.behavior.Script", std::string(e.what()));
        }
        // Example: in [a, b, c], a removes itself at i = 0 and leaves [b, c]. Stepping i back to
        // -1 lets the loop's increment return it to 0, so b is called next and not skipped.
        if (list->indexOf(f) >= 0) continue;
        // It took itself out: the next one now stands at this position.
        --i;
        // A function watching two properties has both lists recorded here. If it leaves the list
        // of the first, it must leave that of the second as well, or a change there would still
        // call it.
        rt::ArrayPtr pair = equalityPairs ? equalityPairs->get(f).asArray() : nullptr;
        if (!pair) continue;
        for (const rt::Dynamic& other : pair->items()) {
            rt::ArrayPtr otherList = other.asArray();
            if (otherList && otherList != list) otherList->remove(f);
        }
        // The pair has served its purpose; leaving it would keep the function and both lists
        // referenced.
        equalityPairs->remove(f);
    }
}

// Tweens the named attribute field of this
// script, from its value now, on engine time.
void Script::tweenNumber(const std::string& attributeName, double toValue, std::optional<double> duration, const rt::Dynamic& easing) {
    fw::TweenOptions options;
    options.ease = easing;
    // Callers may pass the display name or the field name, because a text the map does not know
    // goes through unchanged.
    fw::Actuate::tween(self(), duration.value_or(1.0), {{toInternalName(attributeName), toValue}}, options);
}

// The returned pointer keeps the engine alive while the caller holds it, so callers store it in a
// local for the length of their work.
std::shared_ptr<Engine> Script::liveEngine() { return engine.lock(); }

// The last-created fields are owning pointers: left set, they would keep objects of the previous
// engine alive and hand them to scripts of the next.
void Script::resetStatics() {
    engine.reset();
    lastCreatedActor = nullptr;
    lastCreatedJoint = nullptr;
    lastCreatedRegion = nullptr;
    lastCreatedTerrainRegion = nullptr;
    mpx = mpy = mrx = mry = 0;
}

// ---- scene behaviours ----

namespace {
// The has, enable and disable calls are made on BehaviorManager itself, so any other
// implementation held by the engine yields null, just as a missing engine does.
std::shared_ptr<BehaviorManager> sceneManager() {
    auto e = Script::liveEngine();
    return e ? std::dynamic_pointer_cast<BehaviorManager>(e->behaviors) : nullptr;
}
}  // namespace

rt::Dynamic Script::sayToScene(const std::string& behaviorName, const std::string& msg, const rt::ArrayPtr& args) {
    auto e = liveEngine();
    return e ? e->say(behaviorName, msg, args) : rt::Dynamic();
}

rt::Dynamic Script::shoutToScene(const std::string& msg, const rt::ArrayPtr& args) {
    auto e = liveEngine();
    return e ? e->shout(msg, args) : rt::Dynamic();
}

rt::Dynamic Script::getValueForScene(const std::string& behaviorName, const std::string& attributeName) {
    auto e = liveEngine();
    return e ? e->getValue(behaviorName, attributeName) : rt::Dynamic();
}

void Script::setValueForScene(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value) {
    if (auto e = liveEngine()) e->setValue(behaviorName, attributeName, value);
}

bool Script::sceneHasBehavior(const std::string& behaviorName) {
    auto m = sceneManager();
    return m && m->hasBehavior(behaviorName);
}

void Script::enableBehaviorForScene(const std::string& behaviorName) {
    if (auto m = sceneManager()) m->enableBehavior(behaviorName);
}

void Script::disableBehaviorForScene(const std::string& behaviorName) {
    if (auto m = sceneManager()) m->disableBehavior(behaviorName);
}

bool Script::isBehaviorEnabledForScene(const std::string& behaviorName) {
    auto m = sceneManager();
    return m && m->isBehaviorEnabled(behaviorName);
}

// ---- timers ----

namespace {
// The delay is cut with the run-time's number conversion: toward zero, NaN
// 0, out-of-range values clamped.
std::shared_ptr<TimedTask> addTimer(double ms, const rt::FunctionPtr& toExecute, const engine::SceneActorPtr& actor, bool repeats) {
    // Example: a delay of 1999.9 ms becomes 1999, and 0.9 becomes 0.
    auto task = TimedTask::make(toExecute, rt::Dynamic(ms).toInt(), repeats, actor);
    // Without an engine the task is still made and returned, but nothing here schedules it.
    if (auto e = Script::liveEngine()) e->addTask(task);
    return task;
}
}  // namespace

std::shared_ptr<TimedTask> Script::runLater(double delay, const rt::FunctionPtr& toExecute, const engine::SceneActorPtr& actor) {
    return addTimer(delay, toExecute, actor, false);
}

std::shared_ptr<TimedTask> Script::runPeriodically(double interval, const rt::FunctionPtr& toExecute, const engine::SceneActorPtr& actor) {
    return addTimer(interval, toExecute, actor, true);
}

void Script::setTimeScale(double scale) { Engine::timeScale = scale; }

namespace {
// Script's statics by name are exactly what is declared here and in the
// families' declareStatics: the getter serves those functions and the
// twelve fields, the setter writes the fields; the constants are listed
// but not served.
const bool registered = [] {
    rt::ClassBuilder<Script> table("com.tessary.behavior.Script");
    // The strings are the names scripts use, so a renamed C++ member must keep its string. Listed
    // constants appear among the names without being readable through the getter.
    table.field<&Script::wrapper>("wrapper")
        .field<&Script::propertyChangeListeners>("propertyChangeListeners")
        .field<&Script::equalityPairs>("equalityPairs")
        .field<&Script::checkProperties>("checkProperties")
        .field<&Script::nameMap>("nameMap")
        .field<&Script::scriptInit>("scriptInit")
        .method<&Script::toInternalName>("toInternalName")
        .method<&Script::forwardMessage>("forwardMessage")
        .method<&Script::init>("init")
        .method<&Script::propertyChanged>("propertyChanged")
        .method<&Script::disableThisBehavior>("disableThisBehavior")
        .method<&Script::tweenNumber>("tweenNumber")
        .staticField<&Script::engine>("engine")
        .listedConstant<&Script::FRONT>("FRONT")
        .listedConstant<&Script::MIDDLE>("MIDDLE")
        .listedConstant<&Script::BACK>("BACK")
        .listedConstant<&Script::CHANNELS>("CHANNELS")
        .staticField<&Script::lastCreatedActor>("lastCreatedActor")
        .staticField<&Script::lastCreatedJoint>("lastCreatedJoint")
        .staticField<&Script::lastCreatedRegion>("lastCreatedRegion")
        .staticField<&Script::lastCreatedTerrainRegion>("lastCreatedTerrainRegion")
        .staticField<&Script::mpx>("mpx")
        .staticField<&Script::mpy>("mpy")
        .staticField<&Script::mrx>("mrx")
        .staticField<&Script::mry>("mry")
        .staticField<&Script::dummyVec>("dummyVec")
        .staticField<&Script::dummyRect>("dummyRect")
        .staticField<&Script::dummyPoint>("dummyPoint")
        .listedConstant<&Script::BASE_64_ENCODINGS>("BASE_64_ENCODINGS")
        .listedConstant<&Script::BASE_64_PADDING>("BASE_64_PADDING")
        .staticMethod<&Script::resetStatics>("resetStatics")
        .staticMethod<&Script::sayToScene>("sayToScene")
        .staticMethod<&Script::shoutToScene>("shoutToScene")
        .staticMethod<&Script::getValueForScene>("getValueForScene")
        .staticMethod<&Script::setValueForScene>("setValueForScene")
        .staticMethod<&Script::sceneHasBehavior>("sceneHasBehavior")
        .staticMethod<&Script::enableBehaviorForScene>("enableBehaviorForScene")
        .staticMethod<&Script::disableBehaviorForScene>("disableBehaviorForScene")
        .staticMethod<&Script::isBehaviorEnabledForScene>("isBehaviorEnabledForScene")
        .staticMethod<&Script::runLater>("runLater")
        .staticMethod<&Script::runPeriodically>("runPeriodically")
        .staticMethod<&Script::setTimeScale>("setTimeScale")
        .staticMethod<&Script::abortTween>("abortTween");
    // The listener operations and the families extend this same table, so they have to be added
    // before done() is called.
    Script::declareListenerMethods(table);
    // The families of statics, each in its own file; together they make
    // the scripts' static interface by name.
    ScriptInput::declareStatics(table);
    ScriptValues::declareStatics(table);
    ScriptResources::declareStatics(table);
    ScriptSound::declareStatics(table);
    ScriptSaving::declareStatics(table);
    ScriptTiles::declareStatics(table);
    ScriptLayers::declareStatics(table);
    ScriptCamera::declareStatics(table);
    ScriptScenes::declareStatics(table);
    ScriptActors::declareStatics(table);
    ScriptImages::declareStatics(table);
    ScriptFilters::declareStatics(table);
    ScriptBackgrounds::declareStatics(table);
    ScriptServices::declareStatics(table);
    return table.done();
}();
}  // namespace

}  // namespace com::tessary::behavior
