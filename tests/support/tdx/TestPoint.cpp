/*
 * Gives two adjacent floats a typed view: the static descriptors hold the layout, and a view
 * combines their offsets with its own address. The descriptors are null until initializeType has
 * run, so that comes before the first read or write.
 */
#include "support/tdx/TestPoint.h"

#include "tdx/core/TdxTypes.h"

namespace testsupport {

using namespace tdx;

core::ComposedTypePtr TestPoint::TDX_TEST_POINT;
core::TdxFieldPtr TestPoint::x;
core::TdxFieldPtr TestPoint::y;

void TestPoint::initializeType() {
    if (TDX_TEST_POINT) return;
    TDX_TEST_POINT = std::make_shared<core::ComposedType>("TestPoint");
    TDX_TEST_POINT->setInstantiator([](const io::TdxIOPtr& r) { return std::make_shared<TestPoint>(r); });
    // x is created first and takes offset 0; y follows at 4.
    x = TDX_TEST_POINT->createField("x", core::TdxTypes::FLOAT.get());
    y = TDX_TEST_POINT->createField("y", core::TdxTypes::FLOAT.get());
}

TestPoint::TestPoint(io::TdxIOPtr data_) : TdxObject(std::move(data_)) {}
core::ComposedType* TestPoint::getTdxType() const { return TDX_TEST_POINT.get(); }
double TestPoint::getX() const { return data->readFloat(io::addressAt(address, x->address)); }
void TestPoint::setX(double v) { data->writeFloat(io::addressAt(address, x->address), v); }
double TestPoint::getY() const { return data->readFloat(io::addressAt(address, y->address)); }
void TestPoint::setY(double v) { data->writeFloat(io::addressAt(address, y->address), v); }

}  // namespace testsupport
