#include "com/tessary/behavior/Behavior.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

namespace com::tessary::behavior {

Behavior::Behavior(rt::Object* parent, Engine* engine, int ID, std::string name, std::string classname,
                   bool enabled, bool drawable, rt::MapPtr attributes, std::string type, bool isEvent)
    : parent(parent), engine(engine), isEvent(isEvent), classname(std::move(classname)) {
    if (engine) {
        try {
            cls = rt::ClassRegistry::instance().resolveClass(this->classname);
        } catch (const rt::ScriptError& e) {
            RT_TRACE("com.tessary.behavior.Behavior", "Could not load: " + this->classname);
            RT_TRACE("com.tessary.behavior.Behavior", std::string(e.what()));
            cls = nullptr;
        }
    }
    this->enabled = enabled;
    this->drawable = drawable;
    this->ID = ID;
    this->name = std::move(name);
    this->type = std::move(type);
    this->attributes = attributes ? std::move(attributes) : rt::Map::make();
}

namespace {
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
                            .done();
}

}  // namespace com::tessary::behavior
