/*
 * Translates the engine's callbacks into log records. Each callback starts from record(), which
 * stamps the current step time, fills the fields its kind uses and moves the result into the
 * shared log. The step count advances only in stepBegun, so that call has to come before the
 * step's other reports for their times to be right. Values that may change later, such as an
 * actor's position or a slot's data, are read at the moment of the call.
 */
#include "support/bench/BenchWatcher.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "runtime/Array.h"
#include "runtime/Record.h"

namespace testsupport {

namespace ce = com::tessary::engine;

namespace {

// A missing transition gives an empty kind, which prints as "none".
BenchTransition describe(const std::shared_ptr<ce::SceneTransition>& t) {
    BenchTransition out;
    if (!t) return out;
    out.kind = t->toString();
    out.seconds = t->getDuration();
    // Every effect that has a colour keeps it in its field "color".
    rt::Dynamic colour = t->getFieldByName("color", false);
    // Goes through a signed 64-bit integer because the colour may arrive negative: -16777216 wraps
    // to 0xFF000000, whereas converting a negative floating-point number straight to unsigned is
    // undefined.
    if (colour.isInt() || colour.isFloat()) out.colour = static_cast<std::uint32_t>(static_cast<std::int64_t>(colour.toFloat()));
    return out;
}

}  // namespace

BenchRecord BenchWatcher::record(const std::string& kind, const std::string& action) const {
    BenchRecord r;
    r.time = time();
    r.kind = kind;
    r.action = action;
    return r;
}

void BenchWatcher::stepBegun() {
    // The callback gets the old count while time() already uses the new one: in the first step
    // onStep receives 0 and records made there are stamped 10 ms.
    const int step = steps_++;
    if (onStep) onStep(step);
}

void BenchWatcher::gameAttributeSet(const std::string& name, const rt::Dynamic& value) {
    BenchRecord r = record("attribute");
    r.name = name;
    r.value = value;
    log_->add(std::move(r));
}

void BenchWatcher::sceneSwitchStarted(int sceneID, const std::shared_ptr<ce::SceneTransition>& leave,
                                      const std::shared_ptr<ce::SceneTransition>& enter) {
    BenchRecord r = record("switch");
    r.id = sceneID;
    auto engine = com::tessary::Engine::engine;
    // Compares the target with the scene the engine holds right now. With no engine or no scene
    // yet, as at the start, the record counts as a plain switch.
    r.reload = engine && engine->scene && engine->scene->ID == sceneID;
    r.action = r.reload ? "reload" : "switch";
    r.leave = describe(leave);
    r.enter = describe(enter);
    log_->add(std::move(r));
}

void BenchWatcher::actorLife(ActorLife life, const std::shared_ptr<ce::SceneActor>& actor) {
    if (!actor) return;
    BenchRecord r = record("actor", life == ActorLife::Created ? "created" : life == ActorLife::Reused ? "reused" : "recycled");
    // An actor without a type is still recorded, with id -1 and an empty name.
    r.id = actor->type ? actor->type->ID : -1;
    r.name = actor->type ? actor->type->name : std::string();
    // The full actor class answers through its getters; any other scene actor has its stored
    // position read directly.
    if (auto* a = dynamic_cast<com::tessary::models::Actor*>(actor.get())) {
        r.x = a->getX();
        r.y = a->getY();
    } else {
        r.x = actor->realX;
        r.y = actor->realY;
    }
    // The layer is held weakly; when it is gone or was never set, the record keeps layer -1.
    if (auto layer = actor->layer.lock()) r.layer = layer->getLayerID();
    log_->add(std::move(r));
}

// Only the type's id is handed over here, so the record's name stays empty, unlike those from
// actorLife.
void BenchWatcher::actorForNextScene(int typeID, double x, double y, int layerID) {
    BenchRecord r = record("actor", "next scene");
    r.id = typeID;
    r.x = x;
    r.y = y;
    r.layer = layerID;
    log_->add(std::move(r));
}

void BenchWatcher::messageSent(const ce::SceneActor* actor, const std::string& behavior, const std::string& message,
                               const rt::ArrayPtr& args) {
    // An empty behaviour name is what tells a shout from a say.
    BenchRecord r = record("message", behavior.empty() ? "shout" : "say");
    r.name = message;
    r.behaviour = behavior;
    r.id = actor ? actor->ID : -1;
    // An empty argument list leaves the value unset, so the record's text has no "with" part.
    if (args && !args->empty()) r.value = args;
    log_->add(std::move(r));
}

void BenchWatcher::cameraMoved(double x, double y) {
    BenchRecord r = record("camera");
    r.x = x;
    r.y = y;
    log_->add(std::move(r));
}

void BenchWatcher::screenShaken(double intensity, double seconds) {
    BenchRecord r = record("shake");
    r.value = intensity;
    r.seconds = seconds;
    log_->add(std::move(r));
}

void BenchWatcher::fullScreenSet(bool on) {
    BenchRecord r = record("fullscreen");
    r.ok = on;
    log_->add(std::move(r));
}

void BenchWatcher::slotFlushed(const std::string& name, const rt::RecordPtr& data, bool ok) {
    // A failed write is recorded too, with the data that was to be stored, so a test can look for
    // either outcome.
    BenchRecord r = record("save", ok ? "written" : "failed");
    r.name = name;
    // A copy: the slot's record changes with later saves.
    if (data) r.value = std::make_shared<rt::Record>(*data);
    r.ok = ok;
    log_->add(std::move(r));
}

}  // namespace testsupport
