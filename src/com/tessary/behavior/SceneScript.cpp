/*
 * Passes construction on to Script and registers SceneScript by name, with Script as its parent,
 * when the program's statics are initialised.
 */
#include "com/tessary/behavior/SceneScript.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::behavior {

SceneScript::SceneScript(rt::MapPtr names) : Script(std::move(names)) {}

SceneScript::SceneScript(rt::EmptyInstance e) : Script(e) {}

namespace {
const bool registered = rt::ClassBuilder<SceneScript>("com.tessary.behavior.SceneScript", "com.tessary.behavior.Script").done();
}  // namespace

}  // namespace com::tessary::behavior
