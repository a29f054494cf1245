// An actor's lives through the recycle pool, in both physics modes, on real
// content, actors and scripts: each life gets a new instance of its type's
// event script, starting from the defaults, and nothing of an earlier life
// (no listener, no timer, nothing put on the actor while it was parked)
// reaches a later one, however often the actor is reused.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "framework/events/Event.h"
#include "framework/geom/Point.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/RecycledStorage.h"
#include "runtime/RecyclingAllocator.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/ContentFolder.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <ostream>
#include <string>
#include <vector>

namespace engine_actor_reuse_test {

namespace {

using namespace com::tessary;
using behavior::ScriptActors;
using rt::Dynamic;

// The shot type's event script, shaped as generated scripts are: in each
// life it listens for its actor's collisions and for mouse presses, hears
// its actor's creation, and recycles its actor 800 ms after init.
class ShotEvents : public behavior::ActorScript {
public:
    ShotEvents(int, engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a)) {
        attributes.applyTo(*this);
        ++made;
    }

    void init() override {
        ++inits;
        addCollisionListener(actor, rt::makeObjectClosure("ShotEvents.hit", 2, *this, [](rt::Object& self, std::vector<Dynamic>&) {
                                 auto& me = static_cast<ShotEvents&>(self);
                                 ++me.hits;
                                 me._Hit = true;
                                 return Dynamic();
                             }));
        addMousePressedListener(rt::makeObjectClosure("ShotEvents.click", 1, *this, [](rt::Object&, std::vector<Dynamic>&) { return Dynamic(); }));
        addWhenCreatedListener(actor, rt::makeObjectClosure("ShotEvents.created", 1, *this, [](rt::Object& self, std::vector<Dynamic>&) {
                                   ++static_cast<ShotEvents&>(self).createdHeard;
                                   return Dynamic();
                               }));
        runLater(800, rt::makeObjectClosure("ShotEvents.expire", 1, *this, [](rt::Object& self, std::vector<Dynamic>&) {
                     auto& me = static_cast<ShotEvents&>(self);
                     ++me.expired;
                     ScriptActors::recycleActor(me.actor);
                     return Dynamic();
                 }),
                 actor);
    }

    static const behavior::ScriptAttributes attributes;
    bool _Hit = false;
    int hits = 0;
    int createdHeard = 0;
    int expired = 0;
    static inline int made = 0;
    static inline int inits = 0;
};
const behavior::ScriptAttributes ShotEvents::attributes{{"Hit?", "_Hit", false}};

// An event script whose init fails with a message.
class JammedEvents : public behavior::ActorScript {
public:
    JammedEvents(int, engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a)) { ++made; }
    void init() override { throw rt::ScriptError("the breech is jammed"); }
    static inline int made = 0;
};

// An event script made on recycled storage, as generated scripts are: each
// life counts its init from the default, listens, sets a timer and, when
// told, fails after that.
class FlareEvents : public behavior::ActorScript {
public:
    FlareEvents(int, engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a)) {}

    static rt::ObjectPtr make(std::vector<Dynamic>& args) {
        return rt::RecyclingAllocator<FlareEvents>::makeShared(0, args[1].as<engine::SceneActor>(), Dynamic());
    }

    void init() override {
        ++_Inits;
        addCollisionListener(actor, rt::makeObjectClosure("FlareEvents.hit", 2, *this, [](rt::Object&, std::vector<Dynamic>&) { return Dynamic(); }));
        addWhenCreatedListener(actor, rt::makeObjectClosure("FlareEvents.created", 1, *this, [](rt::Object& self, std::vector<Dynamic>&) {
                                   ++static_cast<FlareEvents&>(self).createdHeard;
                                   return Dynamic();
                               }));
        runLater(30, rt::makeObjectClosure("FlareEvents.burn", 1, *this, [](rt::Object&, std::vector<Dynamic>&) {
                     ++burns;
                     return Dynamic();
                 }),
                 actor);
        if (jam) throw rt::ScriptError("the flare is damp");
    }

    int _Inits = 0;
    int createdHeard = 0;
    static inline bool jam = false;
    static inline int burns = 0;
};

// An actor behaviour shaped as generated ones: its display names in one
// frozen map for the class, defaults set by the constructor, the content's
// values written over them in every life.
class ScoutSteps : public behavior::ActorScript {
public:
    ScoutSteps(int, engine::SceneActorPtr a, const Dynamic&) : ActorScript(std::move(a), names()) {}

    static const rt::MapPtr& names() {
        static const rt::MapPtr map = Script::classNames({{"Speed", "_Speed"}, {"Call", "_Call"}, {"Range", "_Range"}});
        return map;
    }

    void init() override { speedAtInit = _Speed; }

    double _Speed = 3;
    std::string _Call = "scout";
    double _Range = 40;
    double speedAtInit = -1;
};

const bool registered = rt::ClassBuilder<ScoutSteps>("test.reuse.ScoutSteps", "com.tessary.behavior.ActorScript")
                            .constructor<int, engine::SceneActorPtr, Dynamic>()
                            .field<&ScoutSteps::_Speed>("_Speed")
                            .field<&ScoutSteps::_Call>("_Call")
                            .field<&ScoutSteps::_Range>("_Range")
                            .done() &&
                        rt::ClassBuilder<FlareEvents>("test.reuse.FlareEvents", "com.tessary.behavior.ActorScript")
                            .constructorFunction(&FlareEvents::make, 3)
                            .field<&FlareEvents::_Inits>("_Inits")
                            .done() &&
                        rt::ClassBuilder<ShotEvents>("test.reuse.ShotEvents", "com.tessary.behavior.ActorScript")
                            .constructor<int, engine::SceneActorPtr, Dynamic>()
                            .field<&ShotEvents::_Hit>("_Hit")
                            .done() &&
                        rt::ClassBuilder<JammedEvents>("test.reuse.JammedEvents", "com.tessary.behavior.ActorScript")
                            .constructor<int, engine::SceneActorPtr, Dynamic>()
                            .done();

// A shot resting on a floor (tiles in simple physics, a terrain outline in
// normal physics) touches it in every step of its life.
const char* const kGame = R"({
  "config": {"stageWidth": 320, "stageHeight": 320, "initSceneID": 0},
  "collisions": [[0, 1]],
  "atlases": [{"id": 0, "name": "All", "allScenes": true}],
  "behaviors": [{"id": 7, "name": "Shot Events", "classname": "test.reuse.ShotEvents", "type": "actor", "attributes": []},
                {"id": 8, "name": "Jammed Events", "classname": "test.reuse.JammedEvents", "type": "actor", "attributes": []},
                {"id": 9, "name": "Flare Events", "classname": "test.reuse.FlareEvents", "type": "actor", "attributes": []},
                {"id": 10, "name": "Scout Steps", "classname": "test.reuse.ScoutSteps", "type": "actor", "attributes": [
                  {"id": 1, "name": "_Speed", "fullname": "Speed", "type": "number", "defaultValue": 3},
                  {"id": 2, "name": "_Call", "fullname": "Call", "type": "text", "defaultValue": "scout"},
                  {"id": 3, "name": "_Range", "fullname": "Range", "type": "number", "defaultValue": 40},
                  {"id": 4, "name": "_Ghost", "fullname": "Ghost", "type": "number", "defaultValue": 0}]}],
  "sprites": [{"id": 11, "name": "Shot", "atlasID": 0, "animations": [
    {"id": 0, "name": "Fly", "frameWidth": 16, "frameHeight": 16, "durations": [100],
     "picture": {"color": "#d04040"}, "shapes": [{"id": 0, "box": [0, 0, 16, 16]}]},
    {"id": 1, "name": "Burst", "frameWidth": 32, "frameHeight": 24, "durations": [100, 100],
     "picture": {"color": "#40d040"}, "shapes": [{"id": 0, "box": [0, 0, 32, 24]}]}]}],
  "actorTypes": [{"id": 20, "name": "Shot", "sprite": 11, "groupID": 0, "physicsMode": 0, "bodyType": 2,
                  "fixedRotation": true, "atlasID": 0, "eventSnippetID": 7},
                 {"id": 21, "name": "Dud", "sprite": 11, "groupID": 0, "physicsMode": 0, "bodyType": 2,
                  "fixedRotation": true, "atlasID": 0, "eventSnippetID": 8},
                 {"id": 22, "name": "Flare", "sprite": 11, "groupID": 0, "physicsMode": 0, "bodyType": 2,
                  "fixedRotation": true, "atlasID": 0, "eventSnippetID": 9},
                 {"id": 23, "name": "Scout", "sprite": 11, "groupID": 0, "physicsMode": 0, "bodyType": 2,
                  "fixedRotation": true, "atlasID": 0,
                  "behaviors": [{"id": 10, "enabled": true, "values": {"Speed": 7, "Call": "kestrel", "Ghost": 1}}]},
                 {"id": 24, "name": "Slow Scout", "sprite": 11, "groupID": 0, "physicsMode": 0, "bodyType": 2,
                  "fixedRotation": true, "atlasID": 0,
                  "behaviors": [{"id": 10, "enabled": true, "values": {"Speed": 2}}]}],
  "tilesets": [{"id": 1, "name": "Floor", "tileWidth": 32, "tileHeight": 32, "atlasID": 0,
                "tiles": [{"id": 0, "collision": 0, "picture": {"color": "#806040"}}]}],
  "scenes": [{
    "id": 0, "name": "Range", "width": 320, "height": 320, "tileWidth": 32, "tileHeight": 32, "gravityY": 20,
    "atlases": [0],
    "layers": [{"id": 0, "name": "Front", "order": 0,
                "tiles": {"legend": {"#": [1, 0]}, "y": 8, "rows": ["##########"]}}],
    "wireframes": [{"x": 0, "y": 256, "points": [[0, 0], [320, 0], [320, 32], [0, 32]]}]
  }]
})";

// The floor's top is at 256: a shot placed here rests on it.
constexpr double SHOT_X = 144, SHOT_Y = 240;

class ActorReuse : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { game_ = std::make_unique<testsupport::ContentFolder>(kGame); }
    static void TearDownTestSuite() { game_.reset(); }

    void SetUp() override {
        game_->useAsContent();
        Config::physicsMode = GetParam();
        ShotEvents::made = ShotEvents::inits = JammedEvents::made = FlareEvents::burns = 0;
        FlareEvents::jam = false;
        Engine::IMG_BASE = "1x";
        harness.actors = std::make_shared<models::ActorMaker>();
        harness.customContent = std::make_shared<engine::DataGameContent>();
        harness.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
        harness.customScripts = std::make_shared<behavior::ScriptEngineLink>();
        harness.tweens = nullptr;
        Config::initSceneID = 0;
        harness.start();
        ASSERT_TRUE(harness.engine->scene);
        ASSERT_EQ(Engine::NO_PHYSICS, GetParam() == 1);
        // Half a step ahead: from here on each 10 ms frame runs one step.
        harness.frame(5);
    }

    void TearDown() override {
        harness.engine.reset();
        Config::physicsMode = 0;
        testsupport::ContentFolder::dropContent();
    }

    Engine& engine() { return *harness.engine; }

    // Made as scripts make actors: from the pool when it has one parked.
    std::shared_ptr<models::Actor> createShot(int type = 20) {
        auto made = ScriptActors::createRecycledActor(ScriptActors::getActorType(type), SHOT_X, SHOT_Y, 0);
        return std::dynamic_pointer_cast<models::Actor>(made);
    }

    // The script of the actor's event behaviour in its current life.
    template <class S>
    static std::shared_ptr<S> eventScript(const std::shared_ptr<models::Actor>& actor) {
        if (!actor || !actor->behaviors || actor->behaviors->behaviors.empty()) return nullptr;
        return std::dynamic_pointer_cast<S>(actor->behaviors->behaviors.front()->script);
    }

    // Steps of 10 ms until `ms` of steps have run since the set-up.
    void runTo(int ms) {
        for (; now < ms; now += 10) harness.frame(10);
    }

    static std::unique_ptr<testsupport::ContentFolder> game_;
    testsupport::EngineHarness harness{false};
    int now = 0;
};

std::unique_ptr<testsupport::ContentFolder> ActorReuse::game_;

TEST_P(ActorReuse, EachLifeHasItsOwnScriptInstanceStartingFromTheDefaults) {
    auto shot = createShot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(ScriptActors::getLastCreatedActor(), std::static_pointer_cast<engine::SceneActor>(shot));
    auto first = eventScript<ShotEvents>(shot);
    ASSERT_TRUE(first);
    EXPECT_EQ(ShotEvents::made, 1);
    EXPECT_EQ(ShotEvents::inits, 1);
    EXPECT_EQ(first->actor, std::static_pointer_cast<engine::SceneActor>(shot));
    EXPECT_TRUE(first->scriptInit);
    EXPECT_EQ(first->createdHeard, 1) << "the created list runs after init";
    first->_Hit = true;

    engine().recycleActor(shot);
    EXPECT_EQ(ShotEvents::inits, 1) << "recycling starts nothing";
    auto again = createShot();
    ASSERT_EQ(again, shot) << "the parked actor is handed out again";
    auto second = eventScript<ShotEvents>(shot);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(ShotEvents::made, 2);
    EXPECT_EQ(ShotEvents::inits, 2);
    EXPECT_FALSE(second->_Hit) << "a new life starts from the defaults";
    EXPECT_TRUE(second->scriptInit);
    EXPECT_EQ(second->createdHeard, 1);
    EXPECT_EQ(first->createdHeard, 1) << "the first life's created listener is gone";
}

TEST_P(ActorReuse, TimersOfAnEarlierLifeNeverActInALaterOne) {
    auto shot = createShot();
    ASSERT_TRUE(shot);
    const int start = now;
    std::vector<std::string> fired;
    auto note = [&fired](const std::string& what) {
        return rt::makeClosure(what, 1, [&fired, what](std::vector<Dynamic>&) {
            fired.push_back(what);
            return Dynamic();
        });
    };
    auto heldTask = behavior::Script::runLater(150, note("first life, added again"), shot);
    behavior::Script::runLater(300, note("first life"), shot);
    behavior::Script::runPeriodically(50, note("first life, periodic"), shot);
    behavior::Script::runLater(300, note("scene"), nullptr);

    runTo(start + 100);
    EXPECT_EQ(fired, (std::vector<std::string>{"first life, periodic", "first life, periodic"}));
    fired.clear();
    engine().recycleActor(shot);
    // Tied to the parked actor: it belongs to no life.
    behavior::Script::runLater(50, note("while parked"), shot);
    ASSERT_EQ(createShot(), shot);
    engine().addTask(heldTask);
    runTo(start + 1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"scene"}));
    EXPECT_TRUE(heldTask->done);
    // The second life's own timer recycled it again, 800 ms after the reuse.
    EXPECT_TRUE(shot->recycled);
    EXPECT_EQ(eventScript<ShotEvents>(shot)->expired, 1);
}

TEST_P(ActorReuse, AReusedShotHasOnlyItsNewListenersAndOutlivesItsOldTimer) {
    auto shot = createShot();
    ASSERT_TRUE(shot);
    const int start = now;
    auto first = eventScript<ShotEvents>(shot);
    ASSERT_TRUE(first);
    // Another script's listeners on the shot in its first life, and one put
    // on it while it is parked: none may reach the next life.
    auto scene = std::make_shared<behavior::SceneScript>();
    int foreignCalls = 0;
    auto foreign = rt::makeClosure("foreign", 2, [&foreignCalls](std::vector<Dynamic>&) {
        ++foreignCalls;
        return Dynamic();
    });
    scene->addWhenCreatedListener(shot, foreign);
    scene->addWhenUpdatedListener(shot, foreign);

    runTo(start + 100);
    EXPECT_GT(first->hits, 0) << "resting on the floor, it touches it every step";
    EXPECT_GT(foreignCalls, 0);
    engine().recycleActor(shot);
    const int firstHits = first->hits;
    foreignCalls = 0;
    scene->addCollisionListener(shot, foreign);

    runTo(start + 200);
    ASSERT_EQ(createShot(), shot);
    auto second = eventScript<ShotEvents>(shot);
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    ASSERT_TRUE(shot->collisionListeners);
    EXPECT_EQ(shot->collisionListeners->length(), 1);
    EXPECT_EQ(shot->collisionListenerCount, 1);
    ASSERT_TRUE(shot->whenCreatedListeners);
    EXPECT_EQ(shot->whenCreatedListeners->length(), 1);
    EXPECT_TRUE(!shot->whenUpdatedListeners || shot->whenUpdatedListeners->empty());
    EXPECT_EQ(engine().whenMousePressedListeners->length(), 1) << "the old life's engine listener went at recycling";

    runTo(start + 800);
    EXPECT_TRUE(shot->isAlive()) << "the first life's 800 ms timer is not the second life's";
    EXPECT_EQ(first->expired, 0);
    EXPECT_EQ(first->hits, firstHits) << "the first life hears nothing after its end";
    EXPECT_GT(second->hits, 0);
    EXPECT_EQ(foreignCalls, 0);

    runTo(start + 990);
    EXPECT_TRUE(shot->isAlive());
    runTo(start + 1000);
    EXPECT_TRUE(shot->recycled) << "its own timer, 800 ms after the reuse at 200 ms";
    EXPECT_EQ(second->expired, 1);
}

TEST_P(ActorReuse, AThousandLivesLeaveEveryListenerListAtItsFirstSize) {
    auto shot = createShot();
    ASSERT_TRUE(shot);
    harness.frame(10);
    auto sizes = [&] {
        auto length = [](const rt::ArrayPtr& list) { return list ? list->length() : 0; };
        return std::vector<int>{length(shot->collisionListeners),
                                length(shot->whenCreatedListeners),
                                length(shot->whenUpdatedListeners),
                                length(shot->whenKilledListeners),
                                length(shot->allListenerReferences),
                                length(engine().whenMousePressedListeners),
                                static_cast<int>(engine().tasks.size()),
                                shot->collisionListenerCount};
    };
    const std::vector<int> firstLife = sizes();
    EXPECT_EQ(firstLife, (std::vector<int>{1, 1, 0, 0, 3, 1, 1, 1}));
    for (int round = 1; round <= 1000; ++round) {
        engine().recycleActor(shot);
        ASSERT_EQ(createShot(), shot) << round;
        harness.frame(10);
        ASSERT_EQ(sizes(), firstLife) << "after " << round << " reuses";
    }
    EXPECT_EQ(ShotEvents::made, 1001);
    EXPECT_EQ(eventScript<ShotEvents>(shot)->createdHeard, 1);
}

TEST_P(ActorReuse, AnInitFailingWithAMessageIsTracedAndLeavesTheScriptUnstarted) {
    for (int life = 1; life <= 2; ++life) {
        SCOPED_TRACE(life);
        rt::TraceCapture traces;
        auto dud = createShot(21);
        ASSERT_TRUE(dud);
        EXPECT_TRUE(dud->isAlive()) << "the actor is made all the same";
        auto script = eventScript<JammedEvents>(dud);
        ASSERT_TRUE(script);
        EXPECT_FALSE(script->scriptInit);
        EXPECT_EQ(JammedEvents::made, life);
        bool traced = false;
        for (const std::string& t : traces.texts())
            traced = traced || t == "Error in when created for behavior: Jammed Events\nthe breech is jammed";
        EXPECT_TRUE(traced) << ::testing::PrintToString(traces.texts());
        engine().recycleActor(dud);
    }
}

// Two types share a behaviour class with values of their own: every life
// of either starts from the class's defaults with its own type's values
// written over them, whatever the life before changed, and a value naming
// no field of the class is traced in every life without stopping the rest.
TEST_P(ActorReuse, EveryLifeWritesItsTypesValuesOverTheDefaults) {
    struct Expected {
        int type;
        double speed;
        const char* call;
        bool ghost;
    };
    const Expected rows[] = {{23, 7, "kestrel", true}, {24, 2, "scout", false}};
    std::map<int, std::shared_ptr<models::Actor>> firstOf;
    for (int life = 1; life <= 3; ++life) {
        for (const Expected& row : rows) {
            SCOPED_TRACE(::testing::Message() << "type " << row.type << ", life " << life);
            rt::TraceCapture traces;
            auto scout = createShot(row.type);
            ASSERT_TRUE(scout);
            auto& first = firstOf[row.type];
            if (!first) first = scout;
            EXPECT_EQ(scout, first) << "the parked actor is handed out again";
            auto script = eventScript<ScoutSteps>(scout);
            ASSERT_TRUE(script);
            EXPECT_EQ(script->_Speed, row.speed);
            EXPECT_EQ(script->speedAtInit, row.speed) << "the values are in before init";
            EXPECT_EQ(script->_Call, row.call);
            EXPECT_EQ(script->_Range, 40) << "no value given: the class's default";
            bool ghostTraced = false;
            for (const std::string& t : traces.texts()) ghostTraced = ghostTraced || t.starts_with("Could not init attribute: _Ghost");
            EXPECT_EQ(ghostTraced, row.ghost) << ::testing::PrintToString(traces.texts());
            // What this life changes must not reach the next.
            script->_Speed = 99;
            script->_Call = "changed";
            script->_Range = 1;
            engine().recycleActor(scout);
        }
    }
}

// A script's memory serves a later life's script, which is made anew: it
// starts from the defaults and has only its own listeners and timer, also
// after an init that failed halfway, and the kept storage does not grow.
TEST_P(ActorReuse, ScriptsOnRecycledStorageStartEveryLifeAfreshAfterFailedInitsToo) {
    std::set<const void*> places;
    std::vector<int> firstLife;
    std::size_t keptEarly = 0;
    auto sizes = [&](const std::shared_ptr<models::Actor>& flare) {
        auto length = [](const rt::ArrayPtr& list) { return list ? list->length() : 0; };
        return std::vector<int>{length(flare->collisionListeners), length(flare->whenCreatedListeners), length(flare->allListenerReferences),
                                static_cast<int>(engine().tasks.size())};
    };
    std::shared_ptr<models::Actor> flare;
    for (int life = 1; life <= 300; ++life) {
        SCOPED_TRACE(life);
        rt::TraceCapture traces;
        FlareEvents::jam = life % 2 == 0;
        flare = createShot(22);
        ASSERT_TRUE(flare);
        auto script = eventScript<FlareEvents>(flare);
        ASSERT_TRUE(script);
        places.insert(script.get());
        EXPECT_EQ(script->_Inits, 1) << "a new life starts from the defaults";
        EXPECT_EQ(script->scriptInit, !FlareEvents::jam);
        EXPECT_EQ(script->createdHeard, 1);
        if (life == 1) firstLife = sizes(flare);
        EXPECT_EQ(sizes(flare), firstLife) << "an earlier life's listener or timer is still there";
        script.reset();
        // Each life ends before its timer is due.
        harness.frame(10);
        engine().recycleActor(flare);
        if (life == 50) keptEarly = rt::RecycledStorage::keptBlocks();
    }
    EXPECT_EQ(FlareEvents::burns, 0) << "a timer of an ended life acted";
    EXPECT_LE(places.size(), 4u) << "the scripts took new memory life after life";
    // Another test's leftovers let go meanwhile may add a block or two; a
    // life that kept one would add 250.
    EXPECT_LE(rt::RecycledStorage::keptBlocks(), keptEarly + 8) << "the kept storage grew";
    FlareEvents::jam = false;
    ASSERT_EQ(createShot(22), flare);
    for (int i = 0; i < 4; ++i) harness.frame(10);
    EXPECT_EQ(FlareEvents::burns, 1) << "the last life's own timer";
}

// What the actor shows and collides with: the animation, its frame, the
// collision box, the shape (the mask in simple physics, the body's first
// polygon's width and height in pixels in normal physics) and the place of
// the animation among the actor's children.
struct Shown {
    std::string animation;
    int frame = 0;
    double width = 0, height = 0;
    std::shared_ptr<models::collision::Mask> mask;
    double shapeWidth = 0, shapeHeight = 0;
    bool animationOnTop = false;
    int children = 0;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << s.animation << " frame " << s.frame << ", box " << s.width << "x" << s.height << ", mask " << s.mask.get() << ", shape "
               << s.shapeWidth << "x" << s.shapeHeight << ", on top " << s.animationOnTop << ", children " << s.children;
}

Shown shown(const models::Actor& a) {
    Shown s{a.getAnimation(), a.getCurrentFrame(), a.cacheWidth, a.cacheHeight, a.get_shape()};
    if (b2Body* body = a.physicsBody(); body && body->GetFixtureList()) {
        const auto& polygon = static_cast<const b2PolygonShape&>(*body->GetFixtureList()->GetShape());
        float left = polygon.m_vertices[0].x, right = left, top = polygon.m_vertices[0].y, bottom = top;
        for (int i = 1; i < polygon.m_count; ++i) {
            left = std::min(left, polygon.m_vertices[i].x);
            right = std::max(right, polygon.m_vertices[i].x);
            top = std::min(top, polygon.m_vertices[i].y);
            bottom = std::max(bottom, polygon.m_vertices[i].y);
        }
        s.shapeWidth = std::round(Engine::toPixelUnits(right - left));
        s.shapeHeight = std::round(Engine::toPixelUnits(bottom - top));
    }
    s.children = a.get_numChildren();
    s.animationOnTop = a.currAnimation && s.children > 0 && a.getChildAt(s.children - 1) == a.currAnimation;
    return s;
}

// A reused actor shows its type's default animation with that animation's
// own shape and size, whatever its last life ended with; a listener on the
// actor hears the animation come back whenever it is put back.
TEST_P(ActorReuse, AReusedActorShowsItsDefaultAnimationWithItsOwnShapeAndSize) {
    auto shot = createShot();
    ASSERT_TRUE(shot);
    const Shown fly = shown(*shot);
    EXPECT_EQ(fly.animation, "Fly");
    EXPECT_EQ(fly.width, 16);
    shot->switchAnimation("Burst");
    shot->setCurrentFrame(1);
    const Shown burst = shown(*shot);
    EXPECT_EQ(burst.width, 32);
    EXPECT_EQ(burst.height, 24);
    if (GetParam() == 0) {
        EXPECT_EQ(burst.shapeWidth, 32) << burst;
        EXPECT_EQ(fly.shapeWidth, 16) << fly;
    } else {
        EXPECT_NE(burst.mask, fly.mask);
    }
    shot->switchAnimation("Fly");
    shot->setCurrentFrame(0);
    ASSERT_EQ(shown(*shot), fly);

    // Heard on the actor: the actor's own return to its layer, and each
    // switch to the default animation that runs (in normal physics one to
    // the animation shown and its shape is nothing; in simple physics each
    // one puts the animation back).
    struct Case {
        const char* lastShown;
        int frame;
        bool listened;
        int addedNormal, addedSimple;
    };
    for (const Case c : {Case{"Burst", 1, false, 0, 0}, Case{"Fly", 0, false, 0, 0}, Case{"Burst", 1, true, 2, 3},
                         Case{"Fly", 0, true, 1, 3}}) {
        SCOPED_TRACE(std::string(c.lastShown) + (c.listened ? ", listened" : ""));
        shot->switchAnimation(c.lastShown);
        shot->setCurrentFrame(c.frame);
        int added = 0;
        auto heard = rt::makeClosure("heard", 1, [&added](std::vector<Dynamic>&) {
            ++added;
            return Dynamic();
        });
        if (c.listened) shot->addEventListener(fw::Event::ADDED, heard);
        engine().recycleActor(shot);
        ASSERT_EQ(createShot(), shot);
        EXPECT_EQ(shown(*shot), fly);
        EXPECT_EQ(added, GetParam() == 0 ? c.addedNormal : c.addedSimple);
        if (c.listened) shot->removeEventListener(fw::Event::ADDED, heard);
        harness.frame(10);
        now += 10;
        EXPECT_EQ(shown(*shot), fly) << "and after a step";
    }
}

// A reuse hands out the first parked actor in the pool's order, whatever
// order they were parked in, and a new one only when none is parked; an
// actor whose flag is written by name is found though earlier looks passed
// it.
TEST_P(ActorReuse, AReuseTakesTheFirstParkedActorInPoolOrder) {
    std::vector<std::shared_ptr<models::Actor>> shots;
    for (int i = 0; i < 4; ++i) shots.push_back(createShot());
    ASSERT_TRUE(shots[0] && shots[1] && shots[2] && shots[3]);
    ASSERT_EQ(std::set<std::shared_ptr<models::Actor>>(shots.begin(), shots.end()).size(), 4u);
    for (int i : {2, 0, 3}) engine().recycleActor(shots[static_cast<std::size_t>(i)]);
    EXPECT_EQ(createShot(), shots[0]);
    engine().recycleActor(shots[1]);
    EXPECT_EQ(createShot(), shots[1]);
    EXPECT_EQ(createShot(), shots[2]);
    engine().recycleActor(shots[0]);
    EXPECT_EQ(createShot(), shots[0]);
    EXPECT_EQ(createShot(), shots[3]);
    auto fifth = createShot();
    ASSERT_TRUE(fifth);
    EXPECT_EQ(std::count(shots.begin(), shots.end(), fifth), 0) << "none was parked";
    engine().recycleActor(fifth);
    engine().recycleActor(shots[3]);
    EXPECT_EQ(createShot(), shots[3]);
    shots[1]->setFieldByName("recycled", true);
    EXPECT_EQ(createShot(), shots[1]);
    EXPECT_EQ(createShot(), fifth);
}

// A new life starts on the default animation as the actor's tables give it
// at that moment: another animation put under the default's name, another
// origin for it, or another name made the default, each shows in the next
// life, as does the way back.
TEST_P(ActorReuse, ANewLifeStartsOnTheDefaultAsTheTablesGiveItThen) {
    auto shot = createShot();
    ASSERT_TRUE(shot);
    auto recycleAndReuse = [&] {
        shot->switchAnimation("Burst");
        shot->setCurrentFrame(1);
        engine().recycleActor(shot);
        ASSERT_EQ(createShot(), shot);
    };
    recycleAndReuse();
    const Shown fly = shown(*shot);
    auto flyAnimation = shot->currAnimation;
    auto burstAnimation = shot->animationMap->get("Burst").as<graphics::BitmapAnimation>();
    ASSERT_TRUE(flyAnimation && burstAnimation && flyAnimation != burstAnimation);
    {
        SCOPED_TRACE("another animation under the default's name");
        shot->addAnimation("Fly", burstAnimation);
        recycleAndReuse();
        EXPECT_EQ(shot->currAnimation, burstAnimation);
        EXPECT_EQ(shot->getAnimation(), "Fly");
        EXPECT_EQ(shot->getCurrentFrame(), 0);
        EXPECT_EQ(shot->cacheWidth, 32);
        EXPECT_EQ(shot->cacheHeight, 24);
        shot->addAnimation("Fly", flyAnimation);
        recycleAndReuse();
        EXPECT_EQ(shown(*shot), fly);
    }
    {
        SCOPED_TRACE("another origin for the default");
        auto origin = shot->originMap->get("Fly");
        shot->originMap->set("Fly", std::make_shared<fw::Point>(3, 5));
        recycleAndReuse();
        EXPECT_EQ(shot->currOrigin->x, 3);
        EXPECT_EQ(shot->currOrigin->y, 5);
        shot->originMap->set("Fly", origin);
        recycleAndReuse();
        EXPECT_EQ(shown(*shot), fly);
        EXPECT_EQ(shot->currOrigin->x, origin.as<fw::Point>()->x);
    }
    {
        SCOPED_TRACE("another default");
        shot->defaultAnim = "Burst";
        shot->switchAnimation("Fly");
        engine().recycleActor(shot);
        ASSERT_EQ(createShot(), shot);
        const Shown burst = shown(*shot);
        EXPECT_EQ(burst.animation, "Burst");
        EXPECT_EQ(burst.frame, 0);
        EXPECT_EQ(burst.width, 32);
        if (GetParam() == 0) {
            EXPECT_EQ(burst.shapeWidth, 32) << burst;
        } else {
            EXPECT_NE(burst.mask, fly.mask);
        }
        shot->defaultAnim = "Fly";
        recycleAndReuse();
        EXPECT_EQ(shown(*shot), fly);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, ActorReuse, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Normal" : "Simple"; });

}  // namespace

}  // namespace engine_actor_reuse_test
