/*
 * Turns an attribute's raw content value into the value a script can use, chosen by the
 * attribute's type name. The first result that is not null is kept in realValue and returned from
 * then on. Writes by name to the fields that Behavior's plan depends on pass through a counting
 * setter, so a behaviour can tell by one number whether its plan still holds.
 */
#include "com/tessary/behavior/Attribute.h"

#include "com/tessary/Data.h"
#include "com/tessary/models/Font.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/actor/ActorType.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"
#include "runtime/Std.h"

#include <initializer_list>
#include <string_view>

namespace com::tessary::behavior {

// The unnamed parameter is the owner. realValue starts null, so conversion waits for the first
// getRealValue.
Attribute::Attribute(int ID, std::string fieldName, std::string fullName, rt::Dynamic value, std::string type,
                     const rt::Dynamic&, bool hidden)
    : ID(ID),
      fieldName(std::move(fieldName)),
      fullName(std::move(fullName)),
      type(std::move(type)),
      value(std::move(value)),
      hidden(hidden) {}

namespace {

bool isOneOf(const std::string& type, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (type == n) return true;
    return false;
}

// Looks up a resource by ID and gives it only if it is of kind T. Null and -1 mean no resource; an
// ID that belongs to another kind also ends as null, through the failed cast.
template <class T>
rt::Dynamic resourceOfKind(const rt::Dynamic& id) {
    if (id.isNull() || id.toFloat() == -1) return rt::Dynamic();
    auto resource = std::dynamic_pointer_cast<T>(Data::get()->resource(id.toInt()));
    return resource ? rt::Dynamic(resource) : rt::Dynamic();
}

// A null or an empty text counts as empty, but a list or map without entries does not.
bool isEmptyValue(const rt::Dynamic& value) { return value.isNull() || (value.isString() && value.stringValue().empty()); }

}  // namespace

// Once realValue is set, later changes to value or type do not show in the answer until realValue
// is null again.
rt::Dynamic Attribute::getRealValue() {
    if (!realValue.isNull()) return realValue;
    rt::Dynamic real;
    if (isOneOf(type, {"int", "float", "number", "bool", "boolean", "color", "actorgroup", "control", "effect", "animation",
                       "game-attribute", "text"})) {
        real = value;
    } else if (type == "sound") {
        real = resourceOfKind<models::Sound>(value);
    } else if (type == "actortype") {
        real = resourceOfKind<models::actor::ActorType>(value);
    } else if (type == "font") {
        real = resourceOfKind<models::Font>(value);
    } else if (type == "scene") {
        // A null value is read as scene 0 here, unlike the resource types, where null stays null.
        if (auto scene = models::GameModel::get()->getScene(value.isNull() ? 0 : value.toInt())) real = rt::Dynamic(scene);
    } else if (type == "list") {
        // The new list is kept as realValue below, so later calls return the same one; Behavior
        // therefore passes it through ownCopy before giving it to a script.
        real = isEmptyValue(value) ? rt::Dynamic(rt::Array::make()) : value;
    } else if (type == "map") {
        real = isEmptyValue(value) ? rt::Dynamic(rt::Map::make()) : value;
    } else if (type == "actor") {
        if (value.isString() && value.stringValue() == "thisactor") {
            // Behavior::writeAttribute sets parent just before it calls this; without that step
            // the result would be null.
            real = parent;
        } else if (!value.isNull()) {
            // The ID may be text or a number: both "12" and 12 become 12.
            real = rt::Std::parseInt(value.toString());
        }
    } else if (type == "joint" || type == "region") {
        real = value;
    }
    // A null result, such as from a resource not found or an unknown type, leaves realValue null,
    // so the next call converts again. This direct write is not counted: a first conversion must
    // not invalidate the plan being built around it.
    realValue = real;
    return real;
}

namespace {

// By-name setter that counts before it writes, so a write that throws counts as well. A count too
// many merely makes a behaviour rebuild its plan, while a missed one would let it replay old
// values.
template <auto M>
rt::Dynamic counted(rt::Object& self, const rt::Dynamic& value) {
    ++Attribute::writesByName;
    return rt::detail::setField<Attribute, M>(self, value);
}

// Derives the declared field type from the member itself, so an adapter keeps the type that a
// plain field entry would get from the same member.
template <auto M>
constexpr rt::FieldType typeOf() {
    return rt::ConvertOf<typename rt::detail::MemberTraits<decltype(M)>::Type>::type;
}

// The five fields a plan relies on (fieldName, type, value, realValue, hidden) go through counted;
// the others are set directly. A new field that affects what initAttributes writes needs the
// counted setter too.
const bool registered = rt::ClassBuilder<Attribute>("com.tessary.behavior.Attribute")
                            .constructor<int, std::string, std::string, rt::Dynamic, std::string, rt::Dynamic, bool>()
                            .field<&Attribute::ID>("ID")
                            .fieldAdapter("fieldName", typeOf<&Attribute::fieldName>(), &rt::detail::getField<Attribute, &Attribute::fieldName>,
                                          &counted<&Attribute::fieldName>)
                            .field<&Attribute::fullName>("fullName")
                            .fieldAdapter("type", typeOf<&Attribute::type>(), &rt::detail::getField<Attribute, &Attribute::type>, &counted<&Attribute::type>)
                            .field<&Attribute::defaultValue>("defaultValue")
                            .fieldAdapter("value", typeOf<&Attribute::value>(), &rt::detail::getField<Attribute, &Attribute::value>, &counted<&Attribute::value>)
                            .fieldAdapter("realValue", typeOf<&Attribute::realValue>(), &rt::detail::getField<Attribute, &Attribute::realValue>,
                                          &counted<&Attribute::realValue>)
                            .field<&Attribute::parent>("parent")
                            .fieldAdapter("hidden", typeOf<&Attribute::hidden>(), &rt::detail::getField<Attribute, &Attribute::hidden>,
                                          &counted<&Attribute::hidden>)
                            .method<&Attribute::getRealValue>("getRealValue")
                            .done();
}

}  // namespace com::tessary::behavior
