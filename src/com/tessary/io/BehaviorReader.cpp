/*
 * Turns a behaviour record into a Behavior definition. readBehavior walks the record's attribute
 * definitions and has readAttribute build each one, with its default converted by AttributeValues.
 * The event flag is read once and passed down, since it affects each attribute.
 */
#include "com/tessary/io/BehaviorReader.h"

#include "com/tessary/io/AttributeValues.h"
#include "com/tessary/io/tdx/snippet/TdxAttributeDef.h"
#include "com/tessary/io/tdx/snippet/TdxSnippetDef.h"
#include "runtime/Map.h"

namespace com::tessary::io {

using tdx::snippet::TdxAttributeDef;
using tdx::snippet::TdxSnippetDef;

behavior::BehaviorPtr BehaviorReader::readBehavior(TdxSnippetDef& d) {
    bool isEvent = d.getAttachedEvent();
    auto attributes = rt::Map::make();
    auto& list = d.getAttributes();
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& x = list.next<TdxAttributeDef>();
        int id = x.getId();
        // Keyed by the ID as text, the form readBehaviorProperties uses for an attachment's
        // values: ID 3 is "3" in both.
        attributes->set(std::to_string(id), readAttribute(x, isEvent));
    }
    return std::make_shared<behavior::Behavior>(nullptr, nullptr, d.getId(), d.getName(), d.getClassname(), true, true,
                                                attributes, d.getType(), isEvent);
}

behavior::AttributePtr BehaviorReader::readAttribute(TdxAttributeDef& x, bool isEvent) {
    std::string type = x.getType();
    // An event script overrides the hidden flag stored with the attribute.
    return std::make_shared<behavior::Attribute>(x.getId(), x.getName(), x.getFullname(),
                                                 AttributeValues::readAttributeDef(type, x), type, rt::Dynamic(),
                                                 isEvent ? true : x.getHidden());
}

}  // namespace com::tessary::io
