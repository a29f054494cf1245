#pragma once
// A record view for the reader's tests with one field of every kind:
//   flag boolean 0, count integer 1, ratio float 5, label string 9,
//   values list of integers 13, origin inline TestPoint 17, extra dynamic 25,
//   points list of TestPoint 33; 37 bytes.

#include "runtime/Dynamic.h"
#include "support/tdx/TestPoint.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"

namespace testsupport {

class TestRecord : public tdx::core::TdxObject {
public:
    static tdx::core::ComposedTypePtr TDX_TEST_RECORD;
    static tdx::core::TdxFieldPtr flag;
    static tdx::core::TdxFieldPtr count;
    static tdx::core::TdxFieldPtr ratio;
    static tdx::core::TdxFieldPtr label;
    static tdx::core::TdxFieldPtr values;
    static tdx::core::TdxFieldPtr origin;
    static tdx::core::TdxFieldPtr extra;
    static tdx::core::TdxFieldPtr points;
    static void initializeType();
    static std::shared_ptr<tdx::io::TdxList> new_TestRecord_list(const tdx::io::TdxIOPtr& reader);

    explicit TestRecord(tdx::io::TdxIOPtr data);
    tdx::core::ComposedType* getTdxType() const override;
    virtual void allocateNew();

    bool getFlag() const;
    void setFlag(bool v);
    std::int32_t getCount() const;
    void setCount(std::int32_t v);
    double getRatio() const;
    void setRatio(double v);
    const std::string& getLabel() const;
    void setLabel(const std::string& v);
    tdx::io::TdxIntList& getValues();
    tdx::io::TdxIntList& createValues(std::int32_t length);
    TestPoint& getOrigin();
    rt::Dynamic getExtra() const;
    void setExtra(const rt::Dynamic& v);
    tdx::io::TdxList& getPoints();
    tdx::io::TdxList& createPoints(std::int32_t length);

private:
    std::shared_ptr<tdx::io::TdxIntList> _values;
    std::shared_ptr<TestPoint> _origin;
    std::shared_ptr<tdx::io::TdxList> _points;
};

}  // namespace testsupport
