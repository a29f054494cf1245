#pragma once
// One attachment of a behaviour to a scene, actor type or placed actor,
// with the attribute values the content gives it.

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace com::tessary::behavior {

class BehaviorInstance : public rt::Object {
public:
    BehaviorInstance() = default;
    // values: attribute ID text -> value.
    BehaviorInstance(int behaviorID, rt::MapPtr values);

    int behaviorID = 0;
    rt::MapPtr values;
    bool enabled = true;
};

using BehaviorInstancePtr = std::shared_ptr<BehaviorInstance>;

}  // namespace com::tessary::behavior
