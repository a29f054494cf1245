#include "com/tessary/behavior/ScriptEngineLink.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"

namespace com::tessary::behavior {

void ScriptEngineLink::setEngine(Engine* engine) {
    Script::engine = engine ? std::static_pointer_cast<Engine>(engine->self()) : std::shared_ptr<Engine>();
}

void ScriptEngineLink::setMousePressed(double x, double y) {
    Script::mpx = x;
    Script::mpy = y;
}

void ScriptEngineLink::setMouseReleased(double x, double y) {
    Script::mrx = x;
    Script::mry = y;
}

}  // namespace com::tessary::behavior
