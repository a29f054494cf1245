#pragma once
// A behaviour attached to a scene or actor, or (with no parent and no
// engine) the definition from which attached behaviours are made.

#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace com::tessary {
class Engine;
}

namespace com::tessary::behavior {

class Attribute;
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

private:
    void writeAttribute(Attribute& attribute, bool actorScript, const rt::ClassInfo* scriptClass, const rt::Dynamic& owner);
    bool planHolds(const rt::ClassInfo* scriptClass) const;

    // What initAttributes wrote, in order, for the next life's script of the
    // same class: a plain value with its writer is written from here without
    // reading the attribute again; any other is written from its attribute.
    // Holds while the class, its frozen names, the attribute table and every
    // attribute (Attribute::writesByName) stay as they were.
    struct Planned {
        Attribute* attribute;  // the table holds it
        rt::FieldWriter writer;
        rt::Dynamic value;
        bool fromAttribute;
    };
    std::vector<Planned> plan_;
    const rt::ClassInfo* planClass_ = nullptr;
    const rt::Map* planNames_ = nullptr;
    const rt::Map* planTable_ = nullptr;
    std::uint64_t planTableChanges_ = 0;
    std::uint64_t planAttributeWrites_ = 0;
};

using BehaviorPtr = std::shared_ptr<Behavior>;

}  // namespace com::tessary::behavior
