#pragma once
// Deep copy of dynamic values, behind the save slot and Utils.clone.
//
// Numbers, booleans, texts and enum values come back unchanged; lists, maps
// and records are copied entry by entry; an instance of a registered class
// becomes a new instance made without its constructor, each registered field
// copied. An object reached twice in one copy is copied once. Null,
// functions and objects of no known class give null.

#include "runtime/Object.h"

#include <unordered_map>

namespace rt {

class Cloner : public Object {
public:
    Dynamic clone(const Dynamic& value);

private:
    Dynamic copy(const Dynamic& value, std::unordered_map<const Object*, ObjectPtr>& seen);
};

}  // namespace rt
