/*
 * A view over field-info records: the static members hold the layout that views share, while the
 * accessors work on the record at the view's current address. The layout is null until
 * initializeType has run. Text getters return references, so copy the text if it must outlive its
 * source.
 */
#pragma once
// One field of a stored type description: name, type name and offset.

#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxObject.h"

namespace tdx::core::header {

class TdxFieldInfo : public TdxObject {
public:
    static ComposedTypePtr TDX_FIELD_INFO;
    static TdxFieldPtr name;
    static TdxFieldPtr type;
    static TdxFieldPtr fieldAddress;

    static void initializeType();
    static std::shared_ptr<io::TdxList> new_TdxFieldInfo_list(const io::TdxIOPtr& reader);

    explicit TdxFieldInfo(io::TdxIOPtr data);

    ComposedType* getTdxType() const override;
    void allocateNew();

    const std::string& getName() const;
    void setName(const std::string& value);
    const std::string& getType() const;
    void setType(const std::string& value);
    std::int32_t getFieldAddress() const;
    void setFieldAddress(std::int32_t value);
};

}  // namespace tdx::core::header
