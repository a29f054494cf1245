/*
 * Lays out a record and reaches its fields in three ways. Scalars, the string and the dynamic go
 * straight through the data source, the two lists are found by an address stored in the record,
 * and the point lies inside the record. Lists and point are handed out as references to views that
 * the record owns and moves on demand. initializeType has to run before the first construction.
 */
#include "support/tdx/TestRecord.h"

#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxDynamicHelper.h"

namespace testsupport {

using namespace tdx;
using core::TdxTypes;

core::ComposedTypePtr TestRecord::TDX_TEST_RECORD;
core::TdxFieldPtr TestRecord::flag;
core::TdxFieldPtr TestRecord::count;
core::TdxFieldPtr TestRecord::ratio;
core::TdxFieldPtr TestRecord::label;
core::TdxFieldPtr TestRecord::values;
core::TdxFieldPtr TestRecord::origin;
core::TdxFieldPtr TestRecord::extra;
core::TdxFieldPtr TestRecord::points;

void TestRecord::initializeType() {
    if (TDX_TEST_RECORD) return;
    // TestPoint's size decides where extra starts, so its descriptor has to be complete first:
    // origin takes bytes 17 to 24 and extra follows at 25.
    TestPoint::initializeType();
    TDX_TEST_RECORD = std::make_shared<core::ComposedType>("TestRecord");
    TDX_TEST_RECORD->setInstantiator([](const io::TdxIOPtr& r) { return std::make_shared<TestRecord>(r); });
    flag = TDX_TEST_RECORD->createField("flag", TdxTypes::BOOLEAN.get());
    count = TDX_TEST_RECORD->createField("count", TdxTypes::INTEGER.get());
    ratio = TDX_TEST_RECORD->createField("ratio", TdxTypes::FLOAT.get());
    label = TDX_TEST_RECORD->createField("label", TdxTypes::STRING.get());
    // The record holds just a 4-byte address for a list, so origin follows at 17 whatever the
    // length.
    values = TDX_TEST_RECORD->createField("values", TdxTypes::LIST.get());
    origin = TDX_TEST_RECORD->createField("origin", TestPoint::TDX_TEST_POINT.get());
    extra = TDX_TEST_RECORD->createField("extra", TdxTypes::DYNAMIC.get());
    points = TDX_TEST_RECORD->createField("points", TdxTypes::LIST.get());
}

std::shared_ptr<io::TdxList> TestRecord::new_TestRecord_list(const io::TdxIOPtr& reader) {
    return std::make_shared<io::TdxList>(reader, TDX_TEST_RECORD.get(), std::make_shared<TestRecord>(reader));
}

// data_ has been moved into the base by the time the members are built, so they take the base's
// data. TDX_TEST_POINT is read here as well and would still be null without initializeType.
TestRecord::TestRecord(io::TdxIOPtr data_)
    : TdxObject(std::move(data_)),
      _values(std::make_shared<io::TdxIntList>(data)),
      _origin(std::make_shared<TestPoint>(data)),
      _points(std::make_shared<io::TdxList>(data, TestPoint::TDX_TEST_POINT.get(), std::make_shared<TestPoint>(data))) {}

core::ComposedType* TestRecord::getTdxType() const { return TDX_TEST_RECORD.get(); }
// The virtual getTdxType gives the size, so a TestChild reserves 41 bytes and not 37.
void TestRecord::allocateNew() { setAddress(data->allocate(getTdxType()->getSize())); }

bool TestRecord::getFlag() const { return data->readBool(io::addressAt(address, flag->address)); }
void TestRecord::setFlag(bool v) { data->writeBool(io::addressAt(address, flag->address), v); }
std::int32_t TestRecord::getCount() const { return data->readInt(io::addressAt(address, count->address)); }
void TestRecord::setCount(std::int32_t v) { data->writeInt(io::addressAt(address, count->address), v); }
double TestRecord::getRatio() const { return data->readFloat(io::addressAt(address, ratio->address)); }
void TestRecord::setRatio(double v) { data->writeFloat(io::addressAt(address, ratio->address), v); }
const std::string& TestRecord::getLabel() const { return data->readString(io::addressAt(address, label->address)); }
void TestRecord::setLabel(const std::string& v) { data->writeString(io::addressAt(address, label->address), v); }

// The same view is moved on each call, so a reference kept from an earlier call moves along with
// it.
io::TdxIntList& TestRecord::getValues() {
    _values->setAddress(data->readInt(io::addressAt(address, values->address)));
    return *_values;
}
io::TdxIntList& TestRecord::createValues(std::int32_t length) {
    _values->allocateNew(length);
    // Until the new address is stored in the record, getValues would go back to the old list.
    data->writeInt(io::addressAt(address, values->address), _values->getAddress());
    return *_values;
}
TestPoint& TestRecord::getOrigin() {
    // No address is read here, unlike for the lists: in a record at 100 the point sits at 117.
    _origin->setAddress(io::addressAt(address, origin->address));
    return *_origin;
}
rt::Dynamic TestRecord::getExtra() const {
    return io::TdxDynamicHelper::readDynamic(data, io::addressAt(address, extra->address));
}
void TestRecord::setExtra(const rt::Dynamic& v) {
    io::TdxDynamicHelper::writeDynamic(*data, io::addressAt(address, extra->address), v);
}
io::TdxList& TestRecord::getPoints() {
    _points->setAddress(data->readInt(io::addressAt(address, points->address)));
    return *_points;
}
io::TdxList& TestRecord::createPoints(std::int32_t length) {
    _points->allocateNew(length);
    data->writeInt(io::addressAt(address, points->address), _points->getAddress());
    return *_points;
}

}  // namespace testsupport
