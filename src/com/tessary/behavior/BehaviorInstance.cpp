/*
 * Holds the ID of a behaviour together with the attribute values for one use of it, and registers
 * the type for access by name.
 */
#include "com/tessary/behavior/BehaviorInstance.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

namespace com::tessary::behavior {

// A null map is replaced by a new empty one; the default constructor, in contrast, leaves values
// null.
BehaviorInstance::BehaviorInstance(int behaviorID, rt::MapPtr values)
    : behaviorID(behaviorID), values(values ? std::move(values) : rt::Map::make()) {}

namespace {
const bool registered = rt::ClassBuilder<BehaviorInstance>("com.tessary.behavior.BehaviorInstance")
                            .constructor<int, rt::MapPtr>()
                            .field<&BehaviorInstance::behaviorID>("behaviorID")
                            .field<&BehaviorInstance::values>("values")
                            .field<&BehaviorInstance::enabled>("enabled")
                            .done();
}

}  // namespace com::tessary::behavior
