/*
 * Copies what the engine reports into Script's static fields, where each report replaces the one
 * before it.
 */
#include "com/tessary/behavior/ScriptEngineLink.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/physics/JointRecord.h"

namespace com::tessary::behavior {

void ScriptEngineLink::setEngine(Engine* engine) {
    // A null engine empties the field and self() is not called. The cast is unchecked, so self()
    // has to return an Engine.
    Script::engine = engine ? std::static_pointer_cast<Engine>(engine->self()) : std::shared_ptr<Engine>();
}

void ScriptEngineLink::setMousePressed(double x, double y) {
    // Press and release have separate fields, so a release leaves the press position readable, for
    // example to measure a drag.
    Script::mpx = x;
    Script::mpy = y;
}

void ScriptEngineLink::setMouseReleased(double x, double y) {
    Script::mrx = x;
    Script::mry = y;
}

void ScriptEngineLink::setLastCreatedActor(const std::shared_ptr<engine::SceneActor>& actor) { Script::lastCreatedActor = actor; }

void ScriptEngineLink::setLastCreatedJoint(const std::shared_ptr<models::physics::JointRecord>& joint) {
    Script::lastCreatedJoint = joint;
}

void ScriptEngineLink::setLastCreatedRegion(const std::shared_ptr<engine::SceneRegion>& region) { Script::lastCreatedRegion = region; }

void ScriptEngineLink::setLastCreatedTerrainRegion(const std::shared_ptr<engine::SceneRegion>& terrain) {
    Script::lastCreatedTerrainRegion = terrain;
}

}  // namespace com::tessary::behavior
