/*
 * Creates a behaviour's script and fills its fields from the attributes. The constructor resolves
 * the script class, initScript makes the instance, links it back to the behaviour, writes the
 * attributes and then runs init. The first initAttributes pass records what it wrote as a plan; a
 * later script of the same class replays that plan as long as the class, names, table and
 * attribute write count are unchanged. Script errors while resolving the class, writing an
 * attribute or running init are traced, and the work goes on.
 */
#include "com/tessary/behavior/Behavior.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Attribute.h"
#include "com/tessary/behavior/SceneScript.h"
#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/engine/SceneActor.h"
#include "runtime/ArgumentLoan.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"
#include "runtime/TypeCast.h"

#include <string_view>

namespace com::tessary::behavior {

namespace {
constexpr const char* kClass = "com.tessary.behavior.Behavior";
}

// The parameters hide the members of the same name, hence this-> throughout. For classname it
// matters most: the parameter has already been moved from when the body runs.
Behavior::Behavior(rt::Object* parent, Engine* engine, int ID, std::string name, std::string classname,
                   bool enabled, bool drawable, rt::MapPtr attributes, std::string type, bool isEvent)
    : parent(parent), engine(engine), isEvent(isEvent), classname(std::move(classname)) {
    if (engine) {
        try {
            cls = rt::ClassRegistry::instance().resolveClass(this->classname);
        } catch (const rt::ScriptError& e) {
            RT_TRACE(kClass, "Could not load: " + this->classname);
            RT_TRACE(kClass, std::string(e.what()));
            cls = nullptr;
        }
    }
    this->enabled = enabled;
    this->drawable = drawable;
    this->ID = ID;
    this->name = std::move(name);
    this->type = std::move(type);
    // The attribute map is never left null by this constructor; a null argument becomes a new
    // empty map.
    this->attributes = attributes ? std::move(attributes) : rt::Map::make();
}

namespace {

// Puts a plain SceneScript in the slot, so callers of initScript still get a script. It receives
// no wrapper and no attributes, and its init is not run here.
std::shared_ptr<Script> standIn(std::shared_ptr<Script>& slot) {
    slot = std::make_shared<SceneScript>();
    return slot;
}

// Makes an instance on a lent argument list: a reused actor makes its
// scripts again for every life.
rt::ObjectPtr createWith(const rt::ClassInfo& cls, std::initializer_list<rt::Dynamic> given) {
    static rt::ArgumentLoan::Spare spare;
    rt::ArgumentLoan args(spare, given);
    return cls.create(args.list());
}

// The script's field for the attribute, its writer left in the attribute.
// Kept from an earlier script of the same class and frozen names; any other
// script finds both again.
const std::string& writerOf(Script& script, const rt::ClassInfo* cls, Attribute& attribute) {
    // The names are compared by pointer, not by content: scripts share a kept writer only if they
    // share the same name map object.
    const bool kept = cls && cls == attribute.writerClass && script.nameMap && script.nameMap == attribute.writerNames;
    if (kept) return attribute.writerField;
    attribute.writerField = script.internalName(attribute.fieldName);
    attribute.writer = script.findWriter(attribute.writerField);
    // A name map that can still change might later lead to another field, so only a frozen one is
    // remembered. Otherwise writerClass is null and the next call looks both up again.
    const bool keep = script.nameMap && script.nameMap->frozen();
    attribute.writerClass = keep ? cls : nullptr;
    attribute.writerNames = keep ? script.nameMap : nullptr;
    return attribute.writerField;
}

enum class Kind { Actor, Joint, Region, ActorGroup, List, Map, Plain };

// An attribute's kind from its type name: compared as views, each length
// first.
Kind kindOf(std::string_view type) {
    using namespace std::string_view_literals;
    if (type == "actor"sv) return Kind::Actor;
    if (type == "joint"sv) return Kind::Joint;
    if (type == "region"sv) return Kind::Region;
    if (type == "actorgroup"sv) return Kind::ActorGroup;
    if (type == "list"sv) return Kind::List;
    if (type == "map"sv) return Kind::Map;
    // Simple types such as "int" or "text", resources and unknown type names all end here and are
    // written as getRealValue gives them.
    return Kind::Plain;
}

// An ID as the owning behaviour reads it from an attribute's real value.
int idOf(const rt::Dynamic& real) {
    rt::Dynamic id = rt::Std::parseInt(real.toString());
    return id.isInt() ? id.intValue() : 0;
}

}  // namespace

// The steps depend on their order: the script must exist before the wrapper is set, and both the
// wrapper and the attributes must be in place before init, which may use them.
std::shared_ptr<Script> Behavior::initScript(bool disableInit) {
    if (!cls) {
        RT_TRACE(kClass, "Could not init Behavior: " + name + " with " + classname);
        return standIn(script);
    }
    rt::ObjectPtr made;
    rt::Dynamic owner = parent ? rt::Dynamic(parent->self()) : rt::Dynamic();
    if (type == "actor") {
        // Compares the exact type, so a class derived from Engine would not match.
        if (parent && typeid(*parent) == typeid(Engine)) {
            RT_TRACE(kClass, "Actor behavior " + name +
                                 " failed to init because parent is scene.  Open and save the scene to resolve this error.");
            return standIn(script);
        }
        // The argument order is fixed by the constructors of the script classes: an actor script
        // gets its owner in second place, a scene script has no owner argument.
        made = createWith(*cls, {0, owner, rt::Dynamic()});
    } else {
        // The cast of a null parent gives null, so a behaviour without a parent passes this check.
        if (dynamic_cast<engine::SceneActor*>(parent)) {
            RT_TRACE(kClass, "Scene behavior " + name +
                                 " failed to init because parent is actor.  Open and save the actor to resolve this error.");
            return standIn(script);
        }
        made = createWith(*cls, {0, rt::Dynamic()});
    }
    script = rt::TypeCast::cast<Script>(made);
    if (!script) {
        // A registered class that is no script, or cannot be made by name.
        RT_TRACE(kClass, "Could not init Behavior: " + name + " with " + classname);
        return standIn(script);
    }
    // self() has to give a shared pointer to this behaviour. The script holds it weakly, so script
    // and behaviour do not keep each other alive.
    script->wrapper = std::static_pointer_cast<Behavior>(self());
    initAttributes();
    // scriptInit is not set on this path, which lets BehaviorManager::enableBehavior run init
    // later.
    if (disableInit) return script;
    try {
        script->init();
        // Set only after init has returned. If init throws, the flag stays as it was and enabling
        // the behaviour tries init again.
        script->scriptInit = true;
    } catch (const rt::ScriptError& e) {
        RT_TRACE(kClass, "Error in when created for behavior: " + name + "\n" + e.what());
    }
    return script;
}

// Compares just pointers and counters, so it is cheap to ask for each new script. A null
// planClass_ means there is no plan. The caller must have checked script and attributes for null.
bool Behavior::planHolds(const rt::ClassInfo* scriptClass) const {
    return planClass_ && planClass_ == scriptClass && script->nameMap && planNames_ == script->nameMap.get() && script->nameMap->frozen() &&
           planTable_ == attributes.get() && planTableChanges_ == attributes->changes() && planAttributeWrites_ == Attribute::writesByName;
}

void Behavior::initAttributes() {
    if (!script || !attributes) return;
    const rt::ClassInfo* scriptClass = script->getClass();
    rt::Dynamic owner = parent ? rt::Dynamic(parent->self()) : rt::Dynamic();
    if (planHolds(scriptClass)) {
        const bool actorScript = rt::TypeCast::cast<ActorScript>(script.get()) != nullptr;
        // Holds the table through the loop even if a setter replaces the attributes member,
        // because the plan points to attributes by raw pointer.
        const auto map = attributes;
        // The change count is checked before each entry is read: once the table has changed, a
        // planned attribute may no longer exist, so the replay ends.
        for (std::size_t i = 0; i < plan_.size() && map->changes() == planTableChanges_; ++i) {
            const Planned& p = plan_[i];
            // A setter that wrote an attribute meanwhile: the rest as the
            // attributes now say.
            if (p.fromAttribute || planAttributeWrites_ != Attribute::writesByName) {
                // This route reads the attribute afresh. Lists and maps need it for each script,
                // as do actors, regions and groups, whose objects are looked up in the engine.
                writeAttribute(*p.attribute, actorScript, scriptClass, owner);
                continue;
            }
            try {
                // The name is read only without a writer.
                static const std::string unread;
                script->setField(p.writer, unread, p.value);
            } catch (const rt::ScriptError& e) {
                RT_TRACE(kClass, "Could not init attribute: " + p.attribute->fieldName + " - " + e.what());
            }
        }
        return;
    }
    const bool actorScript = rt::TypeCast::cast<ActorScript>(script.get()) != nullptr;
    plan_.clear();
    // Marks the plan as invalid while it is built, so a pass that is cut short leaves nothing that
    // planHolds would accept.
    planClass_ = nullptr;
    // Both counters are read before the first field is written, so a change made by a setter
    // during the walk shows up in the comparison at the end.
    const std::uint64_t writes = Attribute::writesByName;
    // Walked in place: setting fields never changes the attribute map.
    const auto map = attributes;
    const std::uint64_t changes = map->changes();
    map->forEach([&](const rt::Dynamic&, const rt::Dynamic& entry) {
        auto attribute = rt::TypeCast::of<Attribute>(entry);
        if (!attribute) return;
        writeAttribute(*attribute, actorScript, scriptClass, owner);
        // These three tests repeat the early returns of writeAttribute. They must stay in step, or
        // the plan would hold entries for fields that were not written.
        if (attribute->hidden) return;
        const Kind kind = kindOf(attribute->type);
        if (kind == Kind::Actor && attribute->fieldName == "actor" && actorScript) return;
        if (kind == Kind::Joint) return;
        // An "int" attribute with value 5 is planned with its writer and the 5 itself, and
        // replayed without being read again. A "list", or a plain attribute whose real value is
        // null, is planned with fromAttribute set.
        const bool plain = kind == Kind::Plain && attribute->writer && !attribute->realValue.isNull();
        plan_.push_back({attribute.get(), attribute->writer, plain ? attribute->realValue : rt::Dynamic(), !plain});
    });
    // Kept only when nothing the plan read changed while it was made.
    if (script->nameMap && script->nameMap->frozen() && attributes == map && changes == map->changes() && writes == Attribute::writesByName) {
        planClass_ = scriptClass;
        planNames_ = script->nameMap.get();
        planTable_ = map.get();
        planTableChanges_ = changes;
        planAttributeWrites_ = writes;
    } else {
        // planClass_ is still null here, so the next script takes the full walk again.
        plan_.clear();
    }
}

// Writes one attribute into the current script. The kind decides how the real value becomes a
// field value; where no object can be looked up, the field is set to null. An error stays within
// this attribute, so the ones after it are still written.
void Behavior::writeAttribute(Attribute& attribute, bool actorScript, const rt::ClassInfo* scriptClass, const rt::Dynamic& owner) {
    if (attribute.hidden) return;
    const Kind kind = kindOf(attribute.type);
    // ActorScript receives its actor through the constructor; an attribute of that name must not
    // overwrite it.
    if (kind == Kind::Actor && attribute.fieldName == "actor" && actorScript) return;
    try {
        const std::string& field = writerOf(*script, scriptClass, attribute);
        rt::Dynamic value;
        if (kind == Kind::Joint) return;
        if (kind == Kind::Actor) {
            // "thisactor" is the owner, which only the owning behaviour
            // knows; an actor value is written as it is. No ID (null)
            // stays null rather than naming actor 0.
            attribute.parent = owner;
            rt::Dynamic real = attribute.getRealValue();
            if (attribute.value.isString() && attribute.value.stringValue() == "thisactor") {
                // Takes the owner itself rather than real, which may have been kept from an
                // earlier call with another owner.
                value = owner;
            } else if (real.isObject()) {
                value = real;
            } else if (!real.isNull() && engine && engine->allActors) {
                // A value of "12" arrives as 12 and gives whatever allActors holds under 12.
                value = rt::Dynamic(engine->allActors->get(idOf(real)));
            }
        } else if (kind == Kind::Region) {
            rt::Dynamic real = attribute.getRealValue();
            if (!real.isNull() && engine && engine->regions) value = rt::Dynamic(engine->regions->get(idOf(real)));
        } else if (kind == Kind::ActorGroup) {
            // There is no null test as for regions: a real value that is not an integer asks for
            // group 0.
            const int id = idOf(attribute.getRealValue());
            if (engine && engine->groups) value = engine->groups->get(id);
        } else if (kind == Kind::List) {
            rt::Dynamic real = attribute.getRealValue();
            // getRealValue returns the same kept list every time, so it goes through ownCopy
            // instead of being written straight into the script.
            value = real.isNull() ? rt::Dynamic(rt::Array::make()) : ScriptAttributes::ownCopy(real);
        } else if (kind == Kind::Map) {
            rt::Dynamic real = attribute.getRealValue();
            value = real.isNull() ? rt::Dynamic(rt::Map::make()) : ScriptAttributes::ownCopy(real);
        } else {
            value = attribute.getRealValue();
        }
        script->setField(attribute.writer, field, value);
    } catch (const rt::ScriptError& e) {
        RT_TRACE(kClass, "Could not init attribute: " + attribute.fieldName + " - " + e.what());
    }
}

namespace {
// No constructor is registered, and parent, engine and cls are not listed, so scripts cannot reach
// these by name.
const bool registered = rt::ClassBuilder<Behavior>("com.tessary.behavior.Behavior")
                            .field<&Behavior::enabled>("enabled")
                            .field<&Behavior::drawable>("drawable")
                            .field<&Behavior::isEvent>("isEvent")
                            .field<&Behavior::ID>("ID")
                            .field<&Behavior::name>("name")
                            .field<&Behavior::type>("type")
                            .field<&Behavior::classname>("classname")
                            .field<&Behavior::script>("script")
                            .field<&Behavior::attributes>("attributes")
                            .method<&Behavior::initScript>("initScript")
                            .method<&Behavior::initAttributes>("initAttributes")
                            .done();
}

}  // namespace com::tessary::behavior
