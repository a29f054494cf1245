#pragma once
// Stored attribute values to engine values: plain values, lists and
// text-keyed maps (nested), one attachment's values, and the behaviours
// attached to an actor type or scene.

#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace tdx::io {
class TdxDynamicList;
class TdxList;
}
namespace com::tessary::io::tdx::snippet {
class TdxAttribute;
class TdxAttributeDef;
}

namespace com::tessary::io {

class AttributeValues {
public:
    static rt::Dynamic readAttribute(const std::string& type, tdx::snippet::TdxAttribute& x);
    static rt::Dynamic readAttributeDef(const std::string& type, tdx::snippet::TdxAttributeDef& x);
    // Attribute ID text -> value.
    static rt::MapPtr readBehaviorProperties(::tdx::io::TdxList& l);
    // Behaviour ID text -> BehaviorInstance, enabled snippets only.
    static rt::MapPtr readBehaviors(::tdx::io::TdxList& l);
    // Null for null.
    static rt::ArrayPtr readList(const std::shared_ptr<::tdx::io::TdxDynamicList>& l);
    // Null for null; a map nested deeper than the file can sensibly hold
    // raises, so a list that holds itself cannot exhaust the stack.
    static rt::MapPtr readMap(const std::shared_ptr<::tdx::io::TdxList>& l);
    static rt::MapPtr readMap(::tdx::io::TdxList& l);

private:
    static rt::Dynamic byType(const std::string& type, const rt::Dynamic& value);
    static rt::MapPtr readMap(::tdx::io::TdxList& l, int depth);
};

}  // namespace com::tessary::io
