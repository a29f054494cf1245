#pragma once
// A behaviour attached to a scene or actor, or (with no parent and no
// engine) the definition from which attached behaviours are made.

#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <string>

namespace com::tessary {
class Engine;
}

namespace com::tessary::behavior {

class Script;

class Behavior : public rt::Object {
public:
    Behavior() = default;
    // attributes: attribute ID text -> Attribute. The script class is
    // resolved by name only when an engine is given.
    Behavior(rt::Object* parent, Engine* engine, int ID, std::string name, std::string classname, bool enabled,
             bool drawable, rt::MapPtr attributes, std::string type, bool isEvent);

    // Makes the script (a plain SceneScript when the class or the owner does
    // not fit), writes its attributes and, unless disableInit, runs its init.
    std::shared_ptr<Script> initScript(bool disableInit = false);
    // Writes every attribute that is not hidden into the script by field name.
    void initAttributes();

    // Observers: the owner and the engine outlive their behaviours.
    rt::Object* parent = nullptr;
    Engine* engine = nullptr;
    bool enabled = true;
    bool drawable = true;
    bool isEvent = false;
    int ID = 0;
    std::string name;
    std::string type;
    std::string classname;
    // Null when unresolved.
    const rt::ClassInfo* cls = nullptr;
    std::shared_ptr<Script> script;
    rt::MapPtr attributes;
};

using BehaviorPtr = std::shared_ptr<Behavior>;

}  // namespace com::tessary::behavior
