#pragma once
// Behaviour records to behaviour definitions: a Behavior with no parent
// and no engine, holding its attribute definitions.

#include "com/tessary/behavior/Attribute.h"
#include "com/tessary/behavior/Behavior.h"

namespace com::tessary::io::tdx::snippet {
class TdxAttributeDef;
class TdxSnippetDef;
}

namespace com::tessary::io {

class BehaviorReader {
public:
    static behavior::BehaviorPtr readBehavior(tdx::snippet::TdxSnippetDef& d);
    // Every attribute of an event script is hidden.
    static behavior::AttributePtr readAttribute(tdx::snippet::TdxAttributeDef& x, bool isEvent);
};

}  // namespace com::tessary::io
