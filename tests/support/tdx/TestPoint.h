#pragma once
// A small record view for the reader's tests: two floats, 8 bytes.

#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxObject.h"
#include "tdx/io/TdxList.h"

namespace testsupport {

class TestPoint : public tdx::core::TdxObject {
public:
    static tdx::core::ComposedTypePtr TDX_TEST_POINT;
    static tdx::core::TdxFieldPtr x;
    static tdx::core::TdxFieldPtr y;
    static void initializeType();

    explicit TestPoint(tdx::io::TdxIOPtr data);
    tdx::core::ComposedType* getTdxType() const override;
    double getX() const;
    void setX(double v);
    double getY() const;
    void setY(double v);
};

}  // namespace testsupport
