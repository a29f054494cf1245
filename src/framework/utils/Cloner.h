#pragma once
// Deep copy of dynamic values: lists, maps, records and class instances are
// copied entry by entry; a value reached twice is copied once and shared;
// class instances are rebuilt through the registry without their constructor.

#include "runtime/Object.h"

namespace fw {

class Cloner final : public rt::Object {
public:
    // Numbers, Bool, text and enum values come back unchanged; null,
    // functions and instances of unregistered classes give null.
    rt::Dynamic clone(const rt::Dynamic& value);
};

}  // namespace fw
