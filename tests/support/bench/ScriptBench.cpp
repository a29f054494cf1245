/*
 * Runs a game's scripts on an engine built over recording doubles and lets a test drive time,
 * input and collisions by hand. The constructor swaps process-wide state (trace function, URL
 * launcher, storage folder, Config, random seed) for the bench's own and then builds the rig. The
 * destructor takes the rig down first and then puts that state back or resets it. Time moves only
 * through step(), which both play() overloads and holdKey() go through. The sound, exit, URL and
 * trace doubles share one log and one watcher, so their records end up in a single sequence.
 */
#include "support/bench/ScriptBench.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/framework/FrameworkGameExit.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/graphics/transitions/FadeInTransition.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "framework/display/DisplayObjectContainer.h"
#include "framework/net/UrlNavigator.h"
#include "framework/storage/SharedObject.h"
#include "framework/system/FileSystem.h"
#include "framework/system/Random.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/Trace.h"
#include "support/ContentFolder.h"
#include "support/bench/BenchWatcher.h"
#include "support/bench/RecordingGameExit.h"
#include "support/bench/RecordingUrlOpener.h"
#include "support/bench/RecordingSoundChannel.h"
#include "support/engine/WindowInputRig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testsupport {

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::Input;
using com::tessary::models::Actor;
namespace ce = com::tessary::engine;

namespace {

// The game's content, with the bench's channels and the test's attributes
// over the defaults; drawing listeners get the program's drawing context,
// so they run every frame as in the program.
class BenchContent final : public ce::DataGameContent {
public:
    BenchContent(SoundChannelFactory channels, std::vector<std::pair<std::string, rt::Dynamic>> attributes)
        : DataGameContent([] { return std::make_shared<com::tessary::graphics::G>(); }, std::move(channels)),
          attributes_(std::move(attributes)) {}

    // Copies the defaults into a new map before writing the test's attributes, so the map the base
    // class returned is left unchanged. An attribute that is also a default replaces it, and of
    // two attributes with the same name the later one stands.
    rt::MapPtr gameAttributeDefaults() override {
        rt::MapPtr defaults = DataGameContent::gameAttributeDefaults();
        if (attributes_.empty()) return defaults;
        auto out = rt::Map::make();
        if (defaults)
            for (const rt::Dynamic& name : defaults->keys()) out->set(name, defaults->get(name));
        for (const auto& [name, value] : attributes_) out->set(name, value);
        return out;
    }

private:
    std::vector<std::pair<std::string, rt::Dynamic>> attributes_;
};

// Reads the whole file with its whitespace kept. A file that cannot be opened gives an empty
// string, not an exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void setStorage(const std::string& dir) { ::setenv("BK_STORAGE_DIR", dir.c_str(), 1); }

// The storage folder of the last bench made in this process.
std::string& lastStorage() {
    // Empty until the first bench sets it, so that bench also forgets the shared objects opened
    // before it.
    static std::string folder;
    return folder;
}

}  // namespace

void ScriptBench::forgetLastCreated() {
    using com::tessary::behavior::Script;
    Script::lastCreatedActor = nullptr;
    Script::lastCreatedJoint = nullptr;
    Script::lastCreatedRegion = nullptr;
    Script::lastCreatedTerrainRegion = nullptr;
}

ScriptBench::ScriptBench(const BenchSetup& setup) : log_(std::make_shared<BenchLog>()) {
    // Thrown before any process-wide state is touched: the destructor does not run for a
    // constructor that throws, so nothing would put that state back.
    if (!setup.game) throw std::invalid_argument("ScriptBench: no game folder");
    // What an earlier run made last is not this run's.
    forgetLastCreated();
    watcher_ = std::make_shared<BenchWatcher>(log_);

    // Traces are records too, in their place among the others.
    auto old = rt::traceFunction();
    // The function holds the log by shared pointer but the watcher only weakly, so an installed
    // trace function does not keep the watcher alive. Once the watcher is gone a trace is still
    // logged, as a default record with just its kind and text.
    rt::setTraceFunction([log = log_, watcher = std::weak_ptr<BenchWatcher>(watcher_)](const rt::Dynamic& value, const rt::PosInfos&) {
        auto w = watcher.lock();
        BenchRecord r = w ? w->record("trace") : BenchRecord{};
        r.kind = "trace";
        r.name = value.toString();
        log->add(std::move(r));
    });
    oldTrace_ = std::move(old);
    // Pages the scripts open are records; no browser starts.
    fw::UrlNavigator::setLauncher(std::make_shared<RecordingUrlOpener>(log_, watcher_));

    // Saves go to a folder of the game's scratch space.
    if (const char* env = std::getenv("BK_STORAGE_DIR")) {
        hadStorage_ = true;
        oldStorage_ = env;
    }
    storage_ = setup.game->file("bench-storage");
    std::filesystem::create_directories(storage_);
    setStorage(storage_);
    // Objects opened by a bench of another game were read from that game's
    // folder: a slot of the same name here reads its own file, whichever
    // test ran before.
    if (lastStorage() != storage_) fw::SharedObject::forgetAll();
    lastStorage() = storage_;
    // Stored objects live for the whole test process: what another test
    // left in a slot goes.
    if (!setup.slot.empty()) {
        // This has to follow setStorage and the forgetting above, so that the slot opened is the
        // one in this bench's folder. Clearing before the fields are set leaves exactly slotFields
        // in it, and the flush brings the file in line with memory.
        auto slot = fw::SharedObject::getLocal(setup.slot);
        slot->data()->clear();
        for (const auto& [name, value] : setup.slotFields) slot->data()->setField(name, value);
        slot->flush();
    }

    setup.game->useAsContent();
    // The configuration is loaded before the override below, so that the setup's physics mode is
    // the value left standing. The stage size passed to the rig also comes from this load.
    Config::loadFromString(readFile(setup.game->file("config/game-config.json")));
    if (setup.physicsMode) Config::physicsMode = *setup.physicsMode;
    fw::Random::seed(setup.seed);

    // Local copies, so that the lambda below captures values. Naming log_ or watcher_ inside it
    // would capture the bench's own pointer instead.
    auto log = log_;
    auto watcher = watcher_;
    auto attributes = setup.attributes;
    auto shake = setup.shakeRandom;
    const std::uint64_t seed = setup.seed;
    const int scene = setup.scene;
    const bool realExit = setup.realExit;
    rig_ = std::make_unique<WindowInputRig>(WindowInputRig::Factory{}, [=](EngineHarness& h) {
        h.customContent = std::make_shared<BenchContent>(
            [log, watcher](Engine& engine, int channel) -> rt::ObjectPtr {
                return std::make_shared<RecordingSoundChannel>(std::static_pointer_cast<Engine>(engine.weak_from_this().lock()), channel,
                                                               log, watcher);
            },
            attributes);
        h.customDisplay = std::make_shared<ce::FrameworkDisplayFactory>();
        h.actors = std::make_shared<com::tessary::models::ActorMaker>();
        h.customScripts = std::make_shared<com::tessary::behavior::ScriptEngineLink>();
        h.tweens = nullptr;
        h.random = std::make_shared<ScriptedRandom>(seed);
        h.random->values = shake;
        h.watcher = watcher;
        if (realExit) {
            h.exit = std::make_shared<com::tessary::engine::FrameworkGameExit>();
        } else {
            h.exit = std::make_shared<RecordingGameExit>(log, watcher);
        }
        // The harness starts on a scene of its own, and the engine's reset
        // forgot the asset scale.
        Config::initSceneID = scene;
        Engine::IMG_BASE = "1x";
    }, Config::stageWidth, Config::stageHeight);
    Input::loadInputConfig();
    // Comes after the rig is made, since engine() reaches through it. At 0 or below the engine's
    // enter transition is left as it is.
    if (setup.enterFade > 0) {
        auto fade = std::make_shared<com::tessary::graphics::transitions::FadeInTransition>(setup.enterFade, 0xFF000000u);
        engine().enter = fade;
        fade->start();
    }
}

ScriptBench::~ScriptBench() {
    // The engine goes first, while the log's trace function, the recording launcher and the
    // scratch storage folder are still in place, so whatever its teardown traces or saves stays
    // within the bench.
    rig_.reset();
    forgetLastCreated();
    Config::physicsMode = 0;
    Config::initSceneID = 0;
    ContentFolder::dropContent();
    // A variable that was unset before is removed again, not left as an empty string, because
    // getenv tells the two apart.
    if (hadStorage_)
        setStorage(oldStorage_);
    else
        ::unsetenv("BK_STORAGE_DIR");
    rt::setTraceFunction(oldTrace_);
    fw::UrlNavigator::setLauncher(nullptr);
}

// The reference is good only while the rig lives, so a test must not keep it beyond the bench.
Engine& ScriptBench::engine() { return *rig_->harness->engine; }

int ScriptBench::time() const { return watcher_->time(); }

// The clock moves before onUpdate, so that the update finds the new time. acc is set afresh on
// each pass, which keeps a remainder of one frame from adding up over a long run. A count of 0 or
// less does nothing.
void ScriptBench::step(int steps) {
    for (int i = 0; i < steps; ++i) {
        // Exactly one step of 10 ms a frame, on a clock of 10 ms a frame.
        engine().acc = 0.5;
        rig_->harness->clock->advance(Engine::STEP_SIZE);
        engine().onUpdate();
    }
}

void ScriptBench::press(const std::string& control) { Input::simulateKeyPress(control); }

void ScriptBench::release(const std::string& control) { Input::simulateKeyRelease(control); }

void ScriptBench::keyDown(int sym, bool repeat) { rig_->key(true, sym, repeat); }

void ScriptBench::keyUp(int sym) { rig_->key(false, sym); }

// Repeats are sent between steps and not after the last one, where the key goes up. With 12 steps
// and a repeat every 5, repeats follow steps 5 and 10; with 10 steps only step 5 has one. A
// repeatEvery of 0 sends none, and 0 steps gives a down followed at once by an up.
void ScriptBench::holdKey(int sym, int steps, int repeatEvery) {
    keyDown(sym);
    for (int i = 1; i <= steps; ++i) {
        step();
        if (repeatEvery > 0 && i % repeatEvery == 0 && i < steps) keyDown(sym, true);
    }
    keyUp(sym);
}

void ScriptBench::moveMouse(double x, double y) { rig_->moveMouse(x, y); }

// The pointer is moved first, so that the button goes down at a place the pointer has already
// reached.
void ScriptBench::mouseDown(double x, double y) {
    rig_->moveMouse(x, y);
    rig_->mouse(true, 1, x, y);
}

void ScriptBench::mouseUp(double x, double y) {
    rig_->moveMouse(x, y);
    rig_->mouse(false, 1, x, y);
}

void ScriptBench::pause() { engine().pause(); }

void ScriptBench::unpause() { engine().unpause(); }

// Runs at once, between steps, and does not look at where the actors are. The first actor's record
// is built by hand and the second's is derived from it by switchData.
void ScriptBench::collide(const std::shared_ptr<Actor>& a, const std::shared_ptr<Actor>& b, const Sides& sides, bool solid) {
    using com::tessary::models::actor::Collision;
    if (!a || !b) throw std::invalid_argument("ScriptBench::collide: no actor");
    auto mine = std::make_shared<Collision>();
    mine->thisActor = mine->actorA = a;
    mine->otherActor = mine->actorB = b;
    mine->groupA = a->groupID;
    mine->groupB = b->groupID;
    mine->points = rt::Array::make();
    mine->thisFromTop = sides.top;
    mine->thisFromBottom = sides.bottom;
    mine->thisFromLeft = sides.left;
    mine->thisFromRight = sides.right;
    // The other actor is touched on the opposite side: with sides.top set, thisFromTop and
    // otherFromBottom are both true.
    mine->otherFromTop = sides.bottom;
    mine->otherFromBottom = sides.top;
    mine->otherFromLeft = sides.right;
    mine->otherFromRight = sides.left;
    mine->thisCollidedWithActor = mine->otherCollidedWithActor = true;
    mine->solidCollision = solid;
    auto theirs = mine->switchData(std::make_shared<Collision>());
    // The first actor is served completely before the second. lastCollided is set ahead of the
    // listeners, so that a script reading it during the call finds the actor it has just met.
    for (const auto& [self, other, record] : {std::tuple{a, b, mine}, std::tuple{b, a, theirs}}) {
        Actor::lastCollided = other;
        if (self->collisionListeners && !self->collisionListeners->empty()) Engine::invokeListeners2(self->collisionListeners, record);
        engine().handleCollisionWith(self, record, other);
    }
}

// The watcher counts from the start of the bench, the playthrough from its own start. If 200 steps
// have already gone by, step 203 reaches the playthrough as 3. The hook refers to the caller's
// playthrough, so it is removed once the steps are done.
void ScriptBench::play(const com::tessary::io::Playthrough& playthrough) {
    const int first = watcher_->steps();
    watcher_->onStep = [&playthrough, first](int step) { playthrough.apply(step - first); };
    step(playthrough.steps);
    watcher_->onStep = nullptr;
}

void ScriptBench::play(com::tessary::io::RoadRun& run, int limit) {
    // The scene is read anew at each step, so the run follows the engine through a scene switch.
    watcher_->onStep = [this, &run](int) { run.stepBegun(engine().scene); };
    for (int i = 0; i < limit && !run.finished(); ++i) step();
    watcher_->onStep = nullptr;
}

void ScriptBench::endRun() {
    // Written before they are forgotten, since forgetting first would leave flushAll without the
    // objects to write.
    fw::SharedObject::flushAll();
    fw::SharedObject::forgetAll();
}

void ScriptBench::failSaves(bool on) {
    if (!on) {
        setStorage(storage_);
        return;
    }
    // A folder under a plain file cannot be made nor written.
    const std::string blocker = storage_ + "-blocked";
    // The temporary stream closes at the end of this statement, so the blocking file exists before
    // the storage folder is pointed below it.
    std::ofstream(blocker) << "not a folder";
    setStorage(blocker + "/slots");
}

// Entries that are not real actors, are no longer alive or have no type are passed over. The
// result keeps the order of the engine's actor map, which decides what actorOfType returns when
// several match.
std::vector<std::shared_ptr<Actor>> ScriptBench::actorsOfType(int typeID) {
    std::vector<std::shared_ptr<Actor>> out;
    if (!engine().allActors) return out;
    for (const auto& a : engine().allActors->values()) {
        auto actor = std::dynamic_pointer_cast<Actor>(a);
        if (actor && actor->isAlive() && actor->type && actor->type->ID == typeID) out.push_back(actor);
    }
    return out;
}

std::shared_ptr<Actor> ScriptBench::actorOfType(int typeID) {
    auto all = actorsOfType(typeID);
    return all.empty() ? nullptr : all.front();
}

std::shared_ptr<Actor> ScriptBench::actorWithBehavior(const std::string& name) {
    if (!engine().allActors) return nullptr;
    for (const auto& a : engine().allActors->values()) {
        auto actor = std::dynamic_pointer_cast<Actor>(a);
        if (actor && actor->isAlive() && actor->behaviors && actor->behaviors->hasBehavior(name)) return actor;
    }
    return nullptr;
}

// Takes a snapshot that does not follow the actor afterwards. A null actor gives the default view,
// and an actor without a layer or parent keeps the defaults of those fields.
ActorView ScriptBench::view(const std::shared_ptr<Actor>& actor) {
    ActorView v;
    if (!actor) return v;
    v.alpha = actor->get_alpha();
    v.animation = actor->getAnimation();
    v.x = actor->getX();
    v.y = actor->getY();
    if (auto layer = actor->layer.lock()) v.layer = layer->getLayerID();
    if (auto parent = actor->get_parent()) v.indexInLayer = parent->getChildIndex(actor);
    v.onHud = actor->isHUD;
    v.alive = actor->isAlive();
    return v;
}

}  // namespace testsupport
