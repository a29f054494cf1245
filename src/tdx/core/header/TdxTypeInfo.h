/*
 * A view over one type-table entry, moved from entry to entry by changing its address. The static
 * members hold the shared layout and stay null until initializeType has run. The getters read the
 * record afresh on each call, so they follow the address and any later write.
 */
#pragma once
// One entry of a file's stored type table: a type's name, parent, field
// list and size.

#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxObject.h"

namespace tdx::core::header {

class TdxTypeInfo : public TdxObject {
public:
    static ComposedTypePtr TDX_TYPE_INFO;
    static TdxFieldPtr name;
    static TdxFieldPtr parent;
    static TdxFieldPtr fieldsPointer;
    static TdxFieldPtr size;

    static void initializeType();
    static std::shared_ptr<io::TdxList> new_TdxTypeInfo_list(const io::TdxIOPtr& reader);

    explicit TdxTypeInfo(io::TdxIOPtr data);

    ComposedType* getTdxType() const override;
    void allocateNew();

    const std::string& getName() const;
    void setName(const std::string& value);
    const std::string& getParent() const;
    void setParent(const std::string& value);
    std::int32_t getFieldsPointer() const;
    void setFieldsPointer(std::int32_t value);
    std::int32_t getSize() const;
    void setSize(std::int32_t value);
};

}  // namespace tdx::core::header
