#pragma once
// Base of the scripts attached to a scene; also the stand-in script of a
// behaviour whose class or owner does not fit.

#include "com/tessary/behavior/Script.h"

namespace com::tessary::behavior {

class SceneScript : public Script {
public:
    SceneScript() = default;
    // A generated class's script: see Script(rt::MapPtr).
    explicit SceneScript(rt::MapPtr names);
    explicit SceneScript(rt::EmptyInstance e);
};

}  // namespace com::tessary::behavior
