/*
 * Extends the TestRecord view with one integer stored behind the parent's 37 bytes. initializeType
 * has to run before a view is used, because getTail and setTail take their offset from the shared
 * field descriptor.
 */
#include "support/tdx/TestChild.h"

#include "tdx/core/TdxTypes.h"

namespace testsupport {

using namespace tdx;

core::ComposedTypePtr TestChild::TDX_TEST_CHILD;
core::TdxFieldPtr TestChild::tail;

void TestChild::initializeType() {
    if (TDX_TEST_CHILD) return;
    // inherit below takes the parent's descriptor, which stays null until this call has built it.
    TestRecord::initializeType();
    TDX_TEST_CHILD = std::make_shared<core::ComposedType>("TestChild");
    TDX_TEST_CHILD->setInstantiator([](const io::TdxIOPtr& r) { return std::make_shared<TestChild>(r); });
    TDX_TEST_CHILD->inherit(TestRecord::TDX_TEST_RECORD.get());
    tail = TDX_TEST_CHILD->createField("tail", core::TdxTypes::INTEGER.get());
}

TestChild::TestChild(io::TdxIOPtr data_) : TestRecord(std::move(data_)) {}
core::ComposedType* TestChild::getTdxType() const { return TDX_TEST_CHILD.get(); }
std::int32_t TestChild::getTail() const { return data->readInt(io::addressAt(address, tail->address)); }
void TestChild::setTail(std::int32_t v) { data->writeInt(io::addressAt(address, tail->address), v); }

}  // namespace testsupport
