/*
 * A view over the header record, with the layout in static members that initializeType fills and
 * views share. The two pointers are plain integers here: reading one gives an address and builds
 * no list. The root differs, as its getter decodes the value it finds.
 */
#pragma once
// The 24-byte header at address 0 of every data file.

#include "runtime/Dynamic.h"
#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxObject.h"

namespace tdx::core::header {

class TdxHeader : public TdxObject {
public:
    static ComposedTypePtr TDX_HEADER;
    static TdxFieldPtr version;
    static TdxFieldPtr typeTableHash;
    static TdxFieldPtr typeTablePointer;
    static TdxFieldPtr stringTablePointer;
    static TdxFieldPtr root;

    static void initializeType();
    static std::shared_ptr<io::TdxList> new_TdxHeader_list(const io::TdxIOPtr& reader);

    explicit TdxHeader(io::TdxIOPtr data);

    ComposedType* getTdxType() const override;
    void allocateNew();

    std::int32_t getVersion() const;
    void setVersion(std::int32_t value);
    std::int32_t getTypeTableHash() const;
    void setTypeTableHash(std::int32_t value);
    std::int32_t getTypeTablePointer() const;
    void setTypeTablePointer(std::int32_t value);
    std::int32_t getStringTablePointer() const;
    void setStringTablePointer(std::int32_t value);
    rt::Dynamic getRoot() const;
    // Takes scalars, text, null, list views and record views; another kind of value raises.
    void setRoot(const rt::Dynamic& value);
};

}  // namespace tdx::core::header
