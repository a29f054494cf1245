#pragma once
// A record type: its own fields in declaration order after the parent's,
// back to back without padding, and the function that makes its view.

#include "tdx/core/TdxField.h"
#include "tdx/core/TdxType.h"

#include <functional>
#include <vector>

namespace tdx::io {
class TdxList;
}

namespace tdx::core {

class ComposedType : public TdxType {
public:
    using Instantiator = std::function<std::shared_ptr<TdxObject>(const io::TdxIOPtr&)>;

    explicit ComposedType(std::string name);

    std::shared_ptr<TdxObject> createInstance(const io::TdxIOPtr& reader) override;

    // A field at the current size; the size grows by the field type's size.
    TdxFieldPtr createField(const std::string& fieldName, TdxType* type);
    // Starts the size at the parent's, so own fields follow the parent's.
    void inherit(ComposedType* parent);
    void setInstantiator(Instantiator f);
    // A list over records of this type with one new element view.
    std::shared_ptr<io::TdxList> createList(const io::TdxIOPtr& reader);

    const std::vector<TdxFieldPtr>& getFields() const { return fields; }
    ComposedType* getParent() const { return parent; }
    // The field of that name, own fields first, then the parents'; null when none.
    TdxField* findField(const std::string& fieldName) const;

protected:
    // Not owned, like field types.
    ComposedType* parent = nullptr;
    std::vector<TdxFieldPtr> fields;
    Instantiator instantiator;
};

using ComposedTypePtr = std::shared_ptr<ComposedType>;

}  // namespace tdx::core
