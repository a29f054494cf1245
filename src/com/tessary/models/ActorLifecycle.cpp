// An actor's life: starting its scripts, pausing with the game, dying and
// being destroyed for good; its behaviours and actor values as scripts
// reach them; and the record of every listener its scripts put into lists
// it does not own, so that it can take them back.
//
// The actor, its behaviours' scripts and the listener lists holding bound
// methods of those scripts form cycles; destroy breaks them (its lists,
// tables and behaviours go), and so does the engine's recycling
// (removeAllListeners, resetListeners) and scene clean-up.
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/EngineWatcher.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/AngleHolder.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/utils/Utils.h"
#include "framework/tween/Actuate.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Listeners.h"
#include "runtime/Map.h"

#include <unordered_map>
#include <vector>

namespace com::tessary::models {

namespace {

// The trace position handed to a listener walk. Callers pass __LINE__ themselves, so it names the
// line of the call and not this one.
rt::PosRef actorPos(const char* method, int line) { return rt::PosRef{"Actor", line, "com.tessary.models.Actor", method}; }

}  // namespace

// ---- life cycle ----

void Actor::initScripts() {
    // An actor with minimal physics gets no script start at all: its behaviours are not
    // initialised and its created listeners are not called. With the flag off, handleCollisions
    // passes over records in which this actor is either side.
    if (physicsMode == PhysicsMode::MINIMAL_PHYSICS) {
        handlesCollisions = false;
        return;
    }
    // Set before the scripts start, so a script that turns the flag off while starting has the
    // last word. The behaviours start before the created listeners are walked, so listeners they
    // add to that list are called too.
    handlesCollisions = true;
    if (behaviors) behaviors->initScripts();
    if (whenCreatedListeners && !whenCreatedListeners->empty())
        rt::Listeners::walk(whenCreatedListeners, {}, actorPos("initScripts", __LINE__));
}

bool Actor::isPausable() const { return type && type->pausable; }

// Tweens are paused by their target, so each object that may be one is named in turn: the actor,
// its angle and location holders, and the script of each behaviour. A target left out here would
// keep moving during a pause.
void Actor::pauseTweens(bool pause) {
    auto apply = pause ? &fw::Actuate::pause : &fw::Actuate::resume;
    apply(me());
    if (tweenAngle) apply(tweenAngle);
    if (tweenLoc) apply(tweenLoc);
    if (!behaviors) return;
    for (const auto& b : behaviors->behaviors)
        if (b && b->script) apply(b->script);
}

// Marks the actor as dying and tells the listeners, but destroys nothing; destroy is a separate
// step. The flag goes up first, so listeners called from here already see the actor as dying.
void Actor::die() {
    dying = true;
    // Its timers end in the next walk, due or not.
    behavior::TimedTask::visitAll = true;
    // Both lists are looked up and held before the first listener runs, so the killed listeners
    // cannot change which lists are walked. The engine's table is keyed by the type and group
    // objects themselves, and a missing entry leaves the list null.
    auto owner = engine.lock();
    rt::ArrayPtr ofType, ofGroup;
    if (owner && owner->whenTypeGroupDiesListeners) {
        if (type) ofType = owner->whenTypeGroupDiesListeners->get(type).asArray();
        if (auto group = getGroup()) ofGroup = owner->whenTypeGroupDiesListeners->get(group).asArray();
    }
    const rt::PosRef pos = actorPos("die", __LINE__);
    if (whenKilledListeners && !whenKilledListeners->empty()) rt::Listeners::walk(whenKilledListeners, {}, pos);
    // The actor's own killed listeners are called without arguments, while those of the type and
    // the group serve many actors and are told which one died. The order is own, type, group.
    const rt::Dynamic me(this->me());
    if (ofType) rt::Listeners::walk(ofType, {me}, pos);
    if (ofGroup) rt::Listeners::walk(ofGroup, {me}, pos);
    // Last, because it takes the actor's recorded listeners out of the lists they were put into;
    // done earlier, any recorded for the lists walked above would be gone before their call.
    removeAllListeners();
}

// Notes for its lifetime which table is being walked, so that dropCollisionTable can tell. The
// table noted before is kept in outer_ first, so walks can nest and each puts back what it found.
Actor::CollisionWalk::CollisionWalk(Actor& actor, const CollisionTable* table) : actor_(actor), outer_(actor.walkedTable_) {
    actor.walkedTable_ = table;
}

Actor::CollisionWalk::~CollisionWalk() {
    actor_.walkedTable_ = outer_;
    // A dropped table is freed when the outermost walk ends. An inner walk leaves it held, because
    // the walk around it may still be using it.
    if (!outer_) actor_.droppedWhileWalked_.reset();
}

// Takes the place of a plain reset where a listener may be running. handleCollisions holds a
// reference to its table's iterator and asks it hasNext before it tests `destroyed`, so a table
// freed by a listener's destroy would be read after its end. The caller's pointer is null
// afterwards in either case.
void Actor::dropCollisionTable(std::unique_ptr<CollisionTable>& table) {
    if (table && table.get() == walkedTable_) droppedWhileWalked_ = std::move(table);
    table.reset();
}

// Runs once. The flag is set before anything is torn down, so a destroy reached again from the
// steps below returns at once, and a running handleCollisions stops at its next turn.
void Actor::destroy() {
    if (destroyed) return;
    destroyed = true;

    if (animationMap)
        for (const rt::Dynamic& entry : animationMap->values())
            if (auto animation = entry.as<graphics::BitmapAnimation>()) animation->set_visible(false);
    utils::Utils::removeAllChildren(std::static_pointer_cast<fw::DisplayObjectContainer>(me()));

    // Has to come before the fields are cleared below, since the world is reached and asked by the
    // body pointer.
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) {
        // After the scene's clean-up the world no longer holds the body
        // (nor has its record): then it is not touched.
        if (auto* world = physicsWorld(); world && world->dataOf(body)) {
            // The contacts are ended while the body still exists and the actor's contact tables
            // are still in place; both are gone a few lines on.
            world->endContactsOf(body);
            world->destroyBody(body);
        }
    }
    // A partner that stays put would go on reporting these records.
    flagSimpleRecordsRemoved();

    cancelTweens();
    lastCollided.reset();

    shapeMap.clear();
    ++shapesChanges_;
    kept_ = KeptDefault{};
    originMap = nullptr;
    defaultAnim.reset();
    animationMap = nullptr;
    currAnimation = nullptr;
    body = nullptr;
    sprite = nullptr;
    contacts.reset();
    regionContacts.reset();
    // Goes through dropCollisionTable because destroy may have been called by a collision
    // listener, in the middle of a walk over this very table.
    dropCollisionTable(collisions);
    dropCollisionTable(simpleCollisions);
    // Two sensors that overlap hold each other in these lists.
    collidedList = nullptr;
    listChecked = 0;
    // The lists are let go, not emptied, so anyone else holding one, such as a walk in progress,
    // keeps its contents.
    whenCreatedListeners = nullptr;
    whenUpdatedListeners = nullptr;
    whenDrawingListeners = nullptr;
    whenKilledListeners = nullptr;
    mouseOverListeners = nullptr;
    positionListeners = nullptr;
    collisionListeners = nullptr;
    // From here registerListener and removeAllListeners return at once. Listeners in lists the
    // actor does not own can no longer be found through it, so removeAllListeners has to run
    // before destroy, as it does in die.
    allListeners = nullptr;
    allListenerReferences = nullptr;
    registry = nullptr;
    // The counts follow the tables and lists just released. handleCollisions tests them before it
    // does any work, so they must not stay above zero.
    contactCount = collisionsCount = positionListenerCount = collisionListenerCount = 0;

    if (bodyDef) {
        bodyDef->def.userData.pointer = 0;
        bodyDef.reset();
    }
    // The manager is told to destroy itself but the pointer is kept, so calls such as getValue
    // still reach it afterwards.
    if (behaviors) behaviors->destroy();
}

int Actor::getGroupID() const { return groupID; }

// Looked up by ID through the engine on each call and not stored, so a changed groupID takes
// effect at once. Null once the engine is gone.
std::shared_ptr<actor::Group> Actor::getGroup() const {
    auto owner = engine.lock();
    return owner ? owner->getGroup(getGroupID()) : nullptr;
}

// ---- behaviours ----

void Actor::addBehavior(const std::shared_ptr<behavior::Behavior>& behavior) {
    if (behaviors) behaviors->add(behavior);
}

void Actor::enableBehavior(const std::string& behaviorName) {
    if (behaviors) behaviors->enableBehavior(behaviorName);
}

void Actor::disableBehavior(const std::string& behaviorName) {
    if (behaviors) behaviors->disableBehavior(behaviorName);
}

// Sets each behaviour's flag directly instead of going through the manager's enableBehavior by
// name.
void Actor::enableAllBehaviors() {
    if (!behaviors) return;
    for (const auto& b : behaviors->behaviors)
        if (b) b->enabled = true;
}

bool Actor::isBehaviorEnabled(const std::string& behaviorName) const { return behaviors && behaviors->isBehaviorEnabled(behaviorName); }

bool Actor::hasBehavior(const std::string& behaviorName) const { return behaviors && behaviors->hasBehavior(behaviorName); }

// After destroy the manager answers as an empty one: null, nothing.
rt::Dynamic Actor::getValue(const std::string& behaviorName, const std::string& attributeName) {
    return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : rt::Dynamic();
}

void Actor::setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value) {
    if (behaviors) behaviors->setAttribute(behaviorName, attributeName, value);
}

// The watcher, if there is one, hears of the message before the behaviour does, and also when
// there is no manager to deliver it.
rt::Dynamic Actor::say(const std::string& behaviorName, const std::string& message, const rt::ArrayPtr& args) {
    if (auto* w = Engine::liveWatcher()) w->messageSent(this, behaviorName, message, args);
    return behaviors ? behaviors->call2(behaviorName, message, args) : rt::Dynamic();
}

rt::Dynamic Actor::shout(const std::string& message, const rt::ArrayPtr& args) {
    if (auto* w = Engine::liveWatcher()) w->messageSent(this, "", message, args);
    return behaviors ? behaviors->call(message, args) : rt::Dynamic();
}

// ---- actor values ----

namespace {

// Scripts read and write actor values by a few fixed names every step,
// many longer than a text keeps in place: each such name is made a key
// once, not on every access. The table is bounded; past it a name is made
// a key each time, as before.
const rt::Dynamic* keptKey(const std::string& name) {
    // A null result means no key is kept and the caller uses the name itself. A name of 15
    // characters returns null, one of 16 is kept. Once 256 are kept, a new long name returns null
    // while those already in the table are still found.
    constexpr std::size_t IN_PLACE = 15;  // characters a short text keeps without allocating
    constexpr std::size_t MOST = 256;
    if (name.size() <= IN_PLACE) return nullptr;
    static std::unordered_map<std::string, rt::Dynamic> keys;
    auto it = keys.find(name);
    if (it != keys.end()) return &it->second;
    if (keys.size() >= MOST) return nullptr;
    // The pointer stays good for later calls: an unordered_map does not move its elements when it
    // grows, and nothing here erases one.
    return &keys.emplace(name, rt::Dynamic(name)).first->second;
}

}  // namespace

// Both forms of the key name the same value; the kept one only saves making it again. Without a
// registry, as after destroy, the answer is null.
rt::Dynamic Actor::getActorValue(const std::string& valueName) const {
    if (!registry) return rt::Dynamic();
    const rt::Dynamic* key = keptKey(valueName);
    return key ? registry->get(*key) : registry->get(valueName);
}

void Actor::setActorValue(const std::string& valueName, const rt::Dynamic& value) {
    if (!registry) return;
    const rt::Dynamic* key = keptKey(valueName);
    if (key) {
        registry->set(*key, value);
    } else {
        registry->set(valueName, value);
    }
}

// Three answers are possible: null without a registry, otherwise true or false. A name whose value
// was set to null counts as absent.
rt::Dynamic Actor::hasActorValue(const std::string& valueName) const {
    if (!registry) return rt::Dynamic();
    return !getActorValue(valueName).isNull();
}

// ---- listener bookkeeping ----

namespace {

// Listener records an ended life let go of, emptied, for the next lives'
// registrations: a pooled actor's scripts register the same lists every life.
constexpr std::size_t MOST_SPARE_RECORDS = 256;

// One list shared by all actors, so a record given up by one can serve another. resetListeners
// fills it up to MOST_SPARE_RECORDS, and takeRecord empties it from the back.
std::vector<rt::ArrayPtr>& spareRecords() {
    static std::vector<rt::ArrayPtr> records;
    return records;
}

rt::ArrayPtr takeRecord() {
    auto& spare = spareRecords();
    if (spare.empty()) return rt::Array::make();
    rt::ArrayPtr record = std::move(spare.back());
    spare.pop_back();
    return record;
}

}  // namespace

// Keeps the record only; adding the listener to the list is left to the caller. The two tables run
// in parallel: entry i of allListenerReferences is a list, and entry i of allListeners holds the
// listeners recorded for it. Registering f for A, g for B and h for A gives A: f, h at 0 and B: g
// at 1.
void Actor::registerListener(const rt::ArrayPtr& list, const rt::Dynamic& listener) {
    if (!list || !allListenerReferences || !allListeners) return;
    int index = -1;
    const auto& refs = allListenerReferences->items();
    // Lists are matched by identity, not by content: two empty lists are equal in content but need
    // entries of their own.
    for (std::size_t i = 0; i < refs.size(); ++i)
        if (refs[i].identity() == list.get()) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        allListenerReferences->push(list);
        index = allListenerReferences->length() - 1;
        // Sets a fresh record even if the index already has one. removeAllListeners clears the
        // references but leaves allListeners, so index 0 may still hold the listeners of a list
        // recorded earlier.
        allListeners->set(index, takeRecord());
    }
    rt::ArrayPtr recorded = allListeners->get(index).asArray();
    if (!recorded) {
        recorded = takeRecord();
        allListeners->set(index, recorded);
    }
    recorded->push(listener);
}

// Takes every recorded listener out of the list it was recorded for. It must run before
// resetListeners, which clears the same record: the other way round nothing would be found, and
// the listeners would stay in those lists.
void Actor::removeAllListeners() {
    // A new life's first drop finds the last one's already done.
    if (!allListenerReferences || allListenerReferences->items().empty()) return;
    // Only the lists recorded now: removing a listener may run code that
    // registers again (appending) or empties the record.
    const rt::ArrayPtr references = allListenerReferences;
    const std::size_t count = references->items().size();
    // Two limits: count leaves out lists appended during the loop, and the current size stops it
    // if the record is emptied meanwhile. The local pointer keeps the array alive even if destroy
    // lets go of the member, which is why the member is tested again at the end.
    for (std::size_t i = 0; i < count && i < references->items().size(); ++i) {
        rt::ArrayPtr list = references->items()[i].asArray();
        rt::ArrayPtr recorded = allListeners ? allListeners->get(static_cast<int>(i)).asArray() : nullptr;
        if (!list || !recorded) continue;
        for (const rt::Dynamic& f : recorded->items()) {
            auto& items = list->items();
            // Goes from the back, so an erase shifts only items already looked at. Each equal item
            // goes: with f recorded, the list f, g, f becomes g, and a second record of f finds
            // nothing more to remove.
            for (std::size_t j = items.size(); j-- > 0;)
                if (items[j] == f) items.erase(items.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
    if (allListenerReferences) allListenerReferences->clear();
}

void Actor::resetListeners() {
    if (allListeners && allListeners->size() > 0) {
        // A record held by nothing but this table is kept, emptied, for later
        // registrations; one a script holds goes its own way untouched.
        allListeners->forEach([](const rt::Dynamic&, const rt::Dynamic& entry) {
            rt::ArrayPtr record = entry.asArray();
            // Two holders are expected: the table's entry and the local `record`. A third means
            // someone else has the array, and clearing it would empty it under them. Past the
            // limit a record is not kept either, and the clear below lets it go.
            if (!record || record.use_count() != 2 || spareRecords().size() >= MOST_SPARE_RECORDS) return;
            record->clear();
            spareRecords().push_back(std::move(record));
        });
        allListeners->clear();
    }
    // Emptied in place, so the actor keeps the same list objects for its next life and whoever
    // refers to one still has the right list. Lists that are null, as after destroy, are skipped.
    for (rt::Array* list : {allListenerReferences.get(), whenUpdatedListeners.get(), whenDrawingListeners.get(), whenKilledListeners.get(),
                            mouseOverListeners.get(), positionListeners.get(), collisionListeners.get()})
        if (list) list->clear();
    collisionListenerCount = 0;
    positionListenerCount = 0;
}

// ---- by name ----

namespace {

using rt::Dynamic;

// Both helpers give a null argument its default, so a script can leave out trailing arguments:
// moveTo with a null third argument takes 1. They index args directly, so the argument must be
// there, if only as null.
bool flag(const std::vector<Dynamic>& args, std::size_t i, bool absent) { return args[i].isNull() ? absent : args[i].toBool(); }
double number(const std::vector<Dynamic>& args, std::size_t i, double absent) { return args[i].isNull() ? absent : args[i].toFloat(); }

// An entry's place in the table is its slot in invokeLifecycleMethod, counted across the rows:
// accelerate is 0, addBehavior 3, alwaysSimulates 4, update 64. A new method is simplest to add at
// the end, with a new case and a new count in the assertion below.
constexpr rt::MethodDecl lifecycleMethods[] = {
    {"accelerate", 2}, {"accelerateX", 1}, {"accelerateY", 1}, {"addBehavior", 1},
    {"alwaysSimulates", 0}, {"applyImpulse", 3}, {"applyImpulseInDirection", 2}, {"cancelTweens", 0},
    {"checkScreenState", 0}, {"destroy", 0}, {"die", 0}, {"disableBehavior", 1},
    {"enableAllBehaviors", 0}, {"enableBehavior", 1}, {"fadeTo", 3}, {"follow", 1},
    {"followWithOffset", 3}, {"getActorValue", 1}, {"getAngle", 0}, {"getAngularVelocity", 0},
    {"getGroup", 0}, {"getGroupID", 0}, {"getValue", 2}, {"getXVelocity", 0},
    {"getYVelocity", 0}, {"growTo", 4}, {"hasActorValue", 1}, {"hasBehavior", 1},
    {"initScripts", 0}, {"isAlive", 0}, {"isBehaviorEnabled", 1}, {"isDying", 0},
    {"isInScene", 0}, {"isMouseDown", 0}, {"isMouseHover", 0}, {"isMouseOver", 0},
    {"isMousePressed", 0}, {"isMouseReleased", 0}, {"isOnScreen", 0}, {"isPausable", 0},
    {"killSelfAfterLeavingScreen", 0}, {"makeAlwaysSimulate", 1}, {"makeSometimesSimulate", 1}, {"moveBy", 4},
    {"moveTo", 4}, {"onTweenAngleComplete", 0}, {"onTweenPositionComplete", 0}, {"push", 3},
    {"pushInDirection", 2}, {"registerListener", 2}, {"removeAllListeners", 0}, {"resetListeners", 0},
    {"rotate", 2}, {"say", 3}, {"setActorValue", 2}, {"setAngle", 2},
    {"setAngularVelocity", 1}, {"setValue", 3}, {"setVelocity", 2}, {"setXVelocity", 1},
    {"setYVelocity", 1}, {"shout", 2}, {"spinBy", 3}, {"spinTo", 3},
    {"update", 1},
};

// Turns the arguments of a call by name into the types each method takes. The lambdas convert only
// when a case uses them, so an argument that a method does not take is not looked at.
Dynamic invokeLifecycleMethod(int slot, rt::Object* self, std::vector<Dynamic>& args) {
    auto& a = static_cast<Actor&>(*self);
    auto f = [&](std::size_t i) { return args[i].toFloat(); };
    auto text = [&](std::size_t i) { return args[i].toString(); };
    auto other = [&](std::size_t i) { return args[i].as<Actor>(); };
    switch (slot) {
        case 0: a.accelerate(f(0), f(1)); return {};
        case 1: a.accelerateX(f(0)); return {};
        case 2: a.accelerateY(f(0)); return {};
        case 3: a.addBehavior(args[0].as<behavior::Behavior>()); return {};
        case 4: return a.alwaysSimulates();
        case 5: a.applyImpulse(f(0), f(1), f(2)); return {};
        case 6: a.applyImpulseInDirection(f(0), f(1)); return {};
        case 7: a.cancelTweens(); return {};
        case 8: a.checkScreenState(); return {};
        case 9: a.destroy(); return {};
        case 10: a.die(); return {};
        case 11: a.disableBehavior(text(0)); return {};
        case 12: a.enableAllBehaviors(); return {};
        case 13: a.enableBehavior(text(0)); return {};
        case 14: a.fadeTo(f(0), number(args, 1, 1), args[2]); return {};
        case 15: a.follow(other(0)); return {};
        case 16: a.followWithOffset(other(0), args[1].toInt(), args[2].toInt()); return {};
        case 17: return a.getActorValue(text(0));
        case 18: return a.getAngle();
        case 19: return a.getAngularVelocity();
        case 20: return Dynamic(a.getGroup());
        case 21: return a.getGroupID();
        case 22: return a.getValue(text(0), text(1));
        case 23: return a.getXVelocity();
        case 24: return a.getYVelocity();
        case 25: a.growTo(number(args, 0, 1), number(args, 1, 1), number(args, 2, 1), args[3]); return {};
        case 26: return a.hasActorValue(text(0));
        case 27: return a.hasBehavior(text(0));
        case 28: a.initScripts(); return {};
        case 29: return a.isAlive();
        case 30: return a.isBehaviorEnabled(text(0));
        case 31: return a.isDying();
        case 32: return a.isInScene();
        case 33: return a.isMouseDown();
        case 34: return a.isMouseHover();
        case 35: return a.isMouseOver();
        case 36: return a.isMousePressed();
        case 37: return a.isMouseReleased();
        case 38: return a.isOnScreen();
        case 39: return a.isPausable();
        case 40: a.killSelfAfterLeavingScreen(); return {};
        case 41: a.makeAlwaysSimulate(flag(args, 0, true)); return {};
        case 42: a.makeSometimesSimulate(flag(args, 0, true)); return {};
        case 43: a.moveBy(f(0), f(1), number(args, 2, 1), args[3]); return {};
        case 44: a.moveTo(f(0), f(1), number(args, 2, 1), args[3]); return {};
        case 45: a.onTweenAngleComplete(); return {};
        case 46: a.onTweenPositionComplete(); return {};
        case 47: a.push(f(0), f(1), f(2)); return {};
        case 48: a.pushInDirection(f(0), f(1)); return {};
        case 49: a.registerListener(args[0].asArray(), args[1]); return {};
        case 50: a.removeAllListeners(); return {};
        case 51: a.resetListeners(); return {};
        case 52: a.rotate(f(0), flag(args, 1, true)); return {};
        case 53: return a.say(text(0), text(1), args[2].asArray());
        case 54: a.setActorValue(text(0), args[1]); return {};
        case 55: a.setAngle(f(0), flag(args, 1, true)); return {};
        case 56: a.setAngularVelocity(f(0)); return {};
        case 57: a.setValue(text(0), text(1), args[2]); return {};
        case 58: a.setVelocity(f(0), f(1)); return {};
        case 59: a.setXVelocity(f(0)); return {};
        case 60: a.setYVelocity(f(0)); return {};
        case 61: return a.shout(text(0), args[1].asArray());
        case 62: a.spinBy(f(0), number(args, 1, 1), args[2]); return {};
        case 63: a.spinTo(f(0), number(args, 1, 1), args[2]); return {};
        case 64: a.update(f(0)); return {};
        default: return {};
    }
}
// Checks the number of entries, not their order: two names swapped in the table would still
// compile, and each would then call the other's method.
static_assert(std::size(lifecycleMethods) == 65);

}  // namespace

// Returns the builder so that further declarations can be chained. actuateUnloadForTarget is
// static and is declared apart from the table, whose slots are all called on an actor.
rt::ClassBuilder<Actor>& declareLifecycle(rt::ClassBuilder<Actor>& actor) {
    return actor.methodTable(lifecycleMethods, &invokeLifecycleMethod).staticMethod<&Actor::actuateUnloadForTarget>("actuateUnloadForTarget");
}

}  // namespace com::tessary::models
