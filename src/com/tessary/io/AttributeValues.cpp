/*
 * Converts stored values into runtime arrays, maps and behaviour instances. For each enabled
 * snippet, readBehaviors has readBehaviorProperties walk the attributes, and each of these goes
 * through readAttribute to byType, which picks the conversion from the type name. Lists end in
 * plainList and maps in the recursive readMap. Loops take the elements in stored order and copy
 * out what they need before moving to the next one.
 */
#include "com/tessary/io/AttributeValues.h"

#include "com/tessary/behavior/BehaviorInstance.h"
#include "com/tessary/io/tdx/snippet/TdxAttribute.h"
#include "com/tessary/io/tdx/snippet/TdxAttributeDef.h"
#include "com/tessary/io/tdx/snippet/TdxMapElement.h"
#include "com/tessary/io/tdx/snippet/TdxSnippet.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxList.h"

namespace com::tessary::io {

using ::tdx::io::TdxDynamicList;
using ::tdx::io::TdxList;
using tdx::snippet::TdxAttribute;
using tdx::snippet::TdxAttributeDef;
using tdx::snippet::TdxMapElement;
using tdx::snippet::TdxSnippet;

namespace {
constexpr int kMaxMapDepth = 64;

// Elements are pushed just as readObject returns them: a list or map inside a list is not
// converted, unlike one inside a map.
rt::ArrayPtr plainList(TdxDynamicList& l) {
    auto out = std::make_shared<rt::Array>();
    for (int i = 0, n = l.length(); i < n; ++i) out->push(l.readObject());
    return out;
}
}  // namespace

// A value whose kind does not fit its type name, such as a number under "list", gives a default
// Dynamic instead of an error. Other type names pass the value through.
rt::Dynamic AttributeValues::byType(const std::string& type, const rt::Dynamic& value) {
    if (type == "list") {
        auto l = value.as<TdxDynamicList>();
        return l ? rt::Dynamic(readList(l)) : rt::Dynamic();
    }
    if (type == "map") {
        auto l = value.as<TdxList>();
        return l ? rt::Dynamic(readMap(*l)) : rt::Dynamic();
    }
    return value;
}

rt::Dynamic AttributeValues::readAttribute(const std::string& type, TdxAttribute& x) {
    return byType(type, x.getValue());
}

rt::Dynamic AttributeValues::readAttributeDef(const std::string& type, TdxAttributeDef& x) {
    return byType(type, x.getDefaultValue());
}

rt::MapPtr AttributeValues::readBehaviorProperties(TdxList& l) {
    auto map = rt::Map::make();
    for (int i = 0, n = l.length(); i < n; ++i) {
        auto& x = l.next<TdxAttribute>();
        int id = x.getId();
        std::string type = x.getType();
        map->set(std::to_string(id), readAttribute(type, x));
    }
    return map;
}

rt::MapPtr AttributeValues::readBehaviors(TdxList& l) {
    auto map = rt::Map::make();
    for (int i = 0, n = l.length(); i < n; ++i) {
        auto& s = l.next<TdxSnippet>();
        // next has already moved past the snippet, so skipping it here keeps the list in step.
        if (!s.getEnabled()) continue;
        int id = s.getId();
        map->set(std::to_string(id), std::make_shared<behavior::BehaviorInstance>(id, readBehaviorProperties(s.getProperties())));
    }
    return map;
}

rt::ArrayPtr AttributeValues::readList(const std::shared_ptr<TdxDynamicList>& l) {
    return l ? plainList(*l) : nullptr;
}

rt::MapPtr AttributeValues::readMap(const std::shared_ptr<TdxList>& l) { return l ? readMap(*l, 0) : nullptr; }

rt::MapPtr AttributeValues::readMap(TdxList& l) { return readMap(l, 0); }

rt::MapPtr AttributeValues::readMap(TdxList& l, int depth) {
    // The outermost map has depth 0, so 65 levels are read and the 66th, at depth 65, raises.
    if (depth > kMaxMapDepth) throw rt::ScriptError("Map values nested too deeply in " + l.getTdx()->sourceName());
    auto map = rt::Map::make();
    for (int i = 0, n = l.length(); i < n; ++i) {
        // The list owns its element view: no reference count per element.
        auto* e = dynamic_cast<TdxMapElement*>(l.getNextObject().get());
        // An element of another kind ends the map here; the entries read before it are kept.
        if (!e) break;
        std::string key = e->getKey();
        rt::Dynamic v = e->getValue();
        // Inside a map the value's own kind picks the branch, with no type name to go by.
        if (auto dl = v.as<TdxDynamicList>()) {
            map->set(key, plainList(*dl));
        } else if (auto nested = v.as<TdxList>()) {
            map->set(key, readMap(*nested, depth + 1));
        } else {
            map->set(key, v);
        }
    }
    return map;
}

}  // namespace com::tessary::io
