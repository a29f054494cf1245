#pragma once
// Unboxed calls of property accessors of plain numbers, kept beside the
// class registry by the accessor's entry. A caller that found a getter or
// setter once and calls it very often (a tween, every step) calls it with
// the number itself, not a value in an argument list; any accessor without
// one is called as usual.
//
//   rt::NumberAccessors::addProperty("openfl.display.DisplayObject", "alpha", &getAlpha, &setAlpha);

#include <string>

namespace rt {

class Object;
struct MethodInfo;

class NumberAccessors {
public:
    using Getter = double (*)(Object& self);
    using Setter = void (*)(Object& self, double value);

    // For the class's "get_" + name and "set_" + name, as registered now;
    // false when the class or either accessor is missing.
    static bool addProperty(const std::string& className, const std::string& name, Getter get, Setter set);
    // Null for an accessor without an unboxed call.
    static Getter getterOf(const MethodInfo* getter);
    static Setter setterOf(const MethodInfo* setter);
};

}  // namespace rt
