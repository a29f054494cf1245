/*
 * Throws the two fixed-message script errors; neither function returns to its caller.
 */
#include "runtime/ScriptError.h"

namespace rt {

void ScriptError::nullObjectReference() {
    throw ScriptError("Null Object Reference");
}

void ScriptError::classCastError() {
    throw ScriptError("Class cast error");
}

}  // namespace rt
