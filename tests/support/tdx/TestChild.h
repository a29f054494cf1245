#pragma once
// A subtype of TestRecord for the reader's tests: tail integer at 37, 41 bytes.

#include "support/tdx/TestRecord.h"

namespace testsupport {

class TestChild : public TestRecord {
public:
    static tdx::core::ComposedTypePtr TDX_TEST_CHILD;
    static tdx::core::TdxFieldPtr tail;
    static void initializeType();

    explicit TestChild(tdx::io::TdxIOPtr data);
    tdx::core::ComposedType* getTdxType() const override;
    std::int32_t getTail() const;
    void setTail(std::int32_t v);
};

}  // namespace testsupport
