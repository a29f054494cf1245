/*
 * Describes a three-field record once in static descriptors, then reads and writes it through a
 * view placed at an address. Each accessor combines its field's offset with the view's address, so
 * initializeType has to run before the first access.
 */
#include "support/tdx/TestFlags.h"

#include "tdx/core/TdxTypes.h"

namespace testsupport {

using namespace tdx;

core::ComposedTypePtr TestFlags::TDX_TEST_FLAGS;
core::TdxFieldPtr TestFlags::flag;
core::TdxFieldPtr TestFlags::count;
core::TdxFieldPtr TestFlags::ratio;

void TestFlags::initializeType() {
    if (TDX_TEST_FLAGS) return;
    TDX_TEST_FLAGS = std::make_shared<core::ComposedType>("TestFlags");
    TDX_TEST_FLAGS->setInstantiator([](const io::TdxIOPtr& r) { return std::make_shared<TestFlags>(r); });
    // Call order sets the offsets: flag takes byte 0, count bytes 1 to 4, ratio bytes 5 to 8.
    flag = TDX_TEST_FLAGS->createField("flag", core::TdxTypes::BOOLEAN.get());
    count = TDX_TEST_FLAGS->createField("count", core::TdxTypes::INTEGER.get());
    ratio = TDX_TEST_FLAGS->createField("ratio", core::TdxTypes::FLOAT.get());
}

TestFlags::TestFlags(io::TdxIOPtr data_) : TdxObject(std::move(data_)) {}
core::ComposedType* TestFlags::getTdxType() const { return TDX_TEST_FLAGS.get(); }
bool TestFlags::getFlag() const { return data->readBool(io::addressAt(address, flag->address)); }
void TestFlags::setFlag(bool v) { data->writeBool(io::addressAt(address, flag->address), v); }
std::int32_t TestFlags::getCount() const { return data->readInt(io::addressAt(address, count->address)); }
void TestFlags::setCount(std::int32_t v) { data->writeInt(io::addressAt(address, count->address), v); }
// The stored value has 4 bytes, so 0.1 comes back as the nearest float, widened.
double TestFlags::getRatio() const { return data->readFloat(io::addressAt(address, ratio->address)); }
void TestFlags::setRatio(double v) { data->writeFloat(io::addressAt(address, ratio->address), v); }

}  // namespace testsupport
