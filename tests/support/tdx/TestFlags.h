#pragma once
// A 9-byte record view for the reader's tests: a boolean, an integer and a
// float, so the integer sits at the odd offset 1.

#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxObject.h"

namespace testsupport {

class TestFlags : public tdx::core::TdxObject {
public:
    static tdx::core::ComposedTypePtr TDX_TEST_FLAGS;
    static tdx::core::TdxFieldPtr flag;
    static tdx::core::TdxFieldPtr count;
    static tdx::core::TdxFieldPtr ratio;
    static void initializeType();

    explicit TestFlags(tdx::io::TdxIOPtr data);
    tdx::core::ComposedType* getTdxType() const override;
    bool getFlag() const;
    void setFlag(bool v);
    std::int32_t getCount() const;
    void setCount(std::int32_t v);
    double getRatio() const;
    void setRatio(double v);
};

}  // namespace testsupport
