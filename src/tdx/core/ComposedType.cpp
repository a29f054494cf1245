/*
 * Lays out record types and makes views and lists over them. A running size gives each new field
 * its offset, and name lookup climbs the parent chain.
 */
#include "tdx/core/ComposedType.h"

#include "tdx/core/TdxObject.h"
#include "tdx/io/TdxList.h"

namespace tdx::core {

ComposedType::ComposedType(std::string name_) : TdxType(std::move(name_), 0) {}

std::shared_ptr<TdxObject> ComposedType::createInstance(const io::TdxIOPtr& reader) {
    if (!instantiator) return TdxType::createInstance(reader);
    return instantiator(reader);
}

// With size at 8, a field of a 4-byte type gets offset 8 and the size becomes 12.
TdxFieldPtr ComposedType::createField(const std::string& fieldName, TdxType* type) {
    auto field = std::make_shared<TdxField>(fieldName, type, size);
    fields.push_back(field);
    size += type->getSize();
    return field;
}

// Call this before createField: it overwrites the size, so fields added earlier would share
// offsets with the parent's.
void ComposedType::inherit(ComposedType* parent_) {
    parent = parent_;
    size = parent_->getSize();
}

void ComposedType::setInstantiator(Instantiator f) { instantiator = std::move(f); }

std::shared_ptr<io::TdxList> ComposedType::createList(const io::TdxIOPtr& reader) {
    return std::make_shared<io::TdxList>(reader, this, createInstance(reader));
}

TdxField* ComposedType::findField(const std::string& fieldName) const {
    // A parent chain read from a file may loop; bound the walk.
    int guard = 0;
    for (const ComposedType* t = this; t && guard < 10000; t = t->parent, ++guard) {
        for (const auto& f : t->fields)
            if (f->getName() == fieldName) return f.get();
    }
    return nullptr;
}

}  // namespace tdx::core
