#pragma once
// The attribute table of a generated script class: each attribute's display
// name, field name and default, in declaration order. Field names are
// irregular ("_TimetoFadeAfter", "XOffset", "_CanHit") and come only from
// this table. A generated class registers its fields with rt::ClassBuilder
// and keeps one table beside it; its constructor applies the table:
//
//   namespace { const ScriptAttributes attributes{{"Fade Time", "_FadeTime", 1.5},
//                                                 {"Targets", "_Targets", rt::Array::make()}}; }
//   FadeAfterTime::FadeAfterTime(int, engine::SceneActorPtr actor, const rt::Dynamic&)
//       : ActorScript(std::move(actor)) { attributes.applyTo(*this); }

#include "runtime/Dynamic.h"

#include <initializer_list>
#include <vector>

namespace com::tessary::behavior {

class Script;

struct ScriptAttribute {
    const char* displayName;
    const char* fieldName;
    rt::Dynamic defaultValue;
};

class ScriptAttributes {
public:
    ScriptAttributes(std::initializer_list<ScriptAttribute> attributes) : attributes_(attributes) {}

    // For each attribute in order: display name -> field name into the name
    // map, then the default into the field (a list or map default copied, so
    // no two scripts share one). The built-in `actor` field is only mapped.
    void applyTo(Script& script) const;

    const std::vector<ScriptAttribute>& attributes() const { return attributes_; }

    // A new list or map with the same elements; any other value unchanged.
    static rt::Dynamic ownCopy(const rt::Dynamic& value);

private:
    std::vector<ScriptAttribute> attributes_;
};

}  // namespace com::tessary::behavior
