/*
 * Gives objects reflection by name through the registered class of their exact type. A read tries
 * a field, then a method, then a getter; a write is first resolved to a field or a setter and then
 * carried out, so the resolved target can be kept and used again.
 */
#include "runtime/Object.h"

#include "runtime/ArgumentLoan.h"
#include "runtime/Array.h"
#include "runtime/BoundMethod.h"
#include "runtime/ClassRegistry.h"
#include "runtime/ScriptError.h"

#include <typeindex>

namespace rt {

namespace {

// The name of a property's accessor, written into storage kept for the
// thread: tweens write through setters every step.
const std::string& accessorName(const char* prefix, const std::string& name) {
    // The next call on the same thread overwrites the returned text, so it must be used at once.
    thread_local std::string kept;
    kept.assign(prefix);
    kept += name;
    return kept;
}

}  // namespace

const ClassInfo* Object::getClass() const {
    return ClassRegistry::instance().classOf(typeid(*this));
}

std::string Object::toString() const {
    const ClassInfo* cls = getClass();
    return cls ? cls->shortName : "Object";
}

Dynamic Object::getFieldByName(const std::string& name, bool propertyAccess) {
    const ClassInfo* cls = getClass();
    if (!cls) return Dynamic();
    if (const FieldInfo* f = cls->findField(name)) return f->get(*this);
    if (const MethodInfo* m = cls->findMethod(name)) return Dynamic(std::make_shared<BoundMethod>(self(), m));
    if (propertyAccess) {
        // A "get_" method that takes arguments is no property getter, and the name then reads
        // null.
        if (const MethodInfo* getter = cls->findMethod(accessorName("get_", name)); getter && getter->arity == 0) {
            std::vector<Dynamic> none;
            return getter->invoke(this, none);
        }
    }
    return Dynamic();
}

FieldWriter Object::findWriter(const std::string& name) const {
    FieldWriter w;
    if (const ClassInfo* cls = getClass()) {
        // A field wins over a setter of the same name.
        if ((w.field = cls->findField(name))) return w;
        if (const MethodInfo* setter = cls->findMethod(accessorName("set_", name)); setter && setter->arity == 1) w.setter = setter;
    }
    return w;
}

Dynamic Object::setField(const FieldWriter& writer, const std::string& name, const Dynamic& value) {
    if (writer.field) return writer.field->set(*this, value);
    if (writer.setter) {
        static ArgumentLoan::Spare spare;
        ArgumentLoan args(spare, {value});
        return writer.setter->invoke(this, args.list());
    }
    // This call is virtual, so an object with its own way of writing names gets the write.
    return setFieldByName(name, value);
}

Dynamic Object::setFieldByName(const std::string& name, const Dynamic& value) {
    // The search names the base version on purpose: an override may give an empty writer, yet
    // class fields stay reachable from here. Since the writer passed on is not empty, setField
    // does not come back to this method.
    if (const FieldWriter w = Object::findWriter(name)) return setField(w, name, value);
    throw ScriptError("Invalid field:" + name);
}

void Object::listFieldNames(Array& out) const {
    if (const ClassInfo* cls = getClass()) cls->listFieldNames(out);
}

}  // namespace rt
