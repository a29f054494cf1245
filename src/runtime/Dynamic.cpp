/*
 * Gives a Dynamic its meaning from the variant's index: 0 null, 1 Bool, 2 Int, 3 Float, 4 String,
 * 5 an object, whose own kind() and toString() take over. The conversions build on each other,
 * toInt() going through toFloat() for floats, texts and objects, and equality uses them when two
 * operands differ in kind. The switches name these numbers, so the order of the variant's types
 * must stay as it is.
 */
#include "runtime/Dynamic.h"

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Std.h"

#include <cmath>

namespace rt {

Dynamic::Dynamic(const char* s) {
    if (s) value_ = std::string(s);
}

Dynamic::Dynamic(ObjectPtr o) {
    // A null pointer leaves the value at index 0, so it reads as null and not as an object that
    // kind() would dereference.
    if (o) value_ = std::move(o);
}

Dynamic::Kind Dynamic::kind() const {
    switch (value_.index()) {
        case 0: return Kind::Null;
        case 1: return Kind::Bool;
        case 2: return Kind::Int;
        case 3: return Kind::Float;
        case 4: return Kind::String;
        default: return objectValue()->kind();
    }
}

ArrayPtr Dynamic::asArray() const {
    return isArray() ? std::static_pointer_cast<Array>(objectValue()) : nullptr;
}

MapPtr Dynamic::asMap() const {
    return isMap() ? std::static_pointer_cast<Map>(objectValue()) : nullptr;
}

FunctionPtr Dynamic::asFunction() const {
    return isFunction() ? std::static_pointer_cast<Function>(objectValue()) : nullptr;
}

std::int32_t Dynamic::toInt() const {
    switch (value_.index()) {
        case 1: return boolValue() ? 1 : 0;
        case 2: return intValue();
        case 0: return 0;
        // The text "12.7" parses to 12.7 and becomes 12.
        default: return Std::toInt(toFloat());
    }
}

double Dynamic::toFloat() const {
    switch (value_.index()) {
        case 0: return 0.0;
        case 1: return boolValue() ? 1.0 : 0.0;
        case 2: return intValue();
        case 3: return floatValue();
        case 4: return Std::parseFloat(stringValue());
        default: return Std::parseFloat(objectValue()->toString());
    }
}

bool Dynamic::toBool() const {
    switch (value_.index()) {
        case 0: return false;
        case 1: return boolValue();
        case 2: return intValue() != 0;
        case 3: return floatValue() != 0.0 && !std::isnan(floatValue());
        // Texts are not parsed here: "false" and "0" are both true.
        default: return true;
    }
}

std::string Dynamic::toString() const {
    switch (value_.index()) {
        case 0: return "null";
        case 1: return boolValue() ? "true" : "false";
        case 2: return std::to_string(intValue());
        case 3: return Std::floatToString(floatValue());
        case 4: return stringValue();
        default: return objectValue()->toString();
    }
}

bool Dynamic::operator==(const Dynamic& other) const {
    const Dynamic& a = *this;
    const Dynamic& b = other;
    // Settled first, so the cases below never meet a null: null equals null, but not 0 or false.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.isNumeric() && b.isNumeric()) {
        if (a.isInt() && b.isInt()) return a.intValue() == b.intValue();
        // Mixed numeric kinds meet as doubles, so true equals both 1 and 1.0.
        return a.toFloat() == b.toFloat();  // NaN compares unequal
    }
    if (a.isString() && b.isString()) return a.stringValue() == b.stringValue();
    // A text never equals a number.
    if ((a.isString() && b.isNumeric()) || (a.isNumeric() && b.isString())) return false;
    // A text and an object compare as texts.
    if (a.isString()) return a.stringValue() == b.objectValue()->toString();
    if (b.isString()) return a.objectValue()->toString() == b.stringValue();
    // An object and a number compare as numbers.
    if (a.isNumeric() || b.isNumeric()) return a.toFloat() == b.toFloat();
    // Both are objects by now; apart from functions, they are equal only when they are the same
    // object.
    const ObjectPtr& x = a.objectValue();
    const ObjectPtr& y = b.objectValue();
    if (x == y) return true;
    if (x->kind() == Kind::Function && y->kind() == Kind::Function) {
        return static_cast<const Function&>(*x).sameAs(static_cast<const Function&>(*y));
    }
    return false;
}

}  // namespace rt
