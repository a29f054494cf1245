/*
 * Adds the four test record types to the fixed ones and shares one set, built on the first call of
 * get.
 */
#include "support/tdx/TestTypedefs.h"

#include "support/tdx/TestChild.h"
#include "support/tdx/TestFlags.h"
#include "support/tdx/TestPoint.h"
#include "support/tdx/TestRecord.h"

namespace testsupport {

TestTypedefs::TestTypedefs() { build(); }

const TestTypedefs& TestTypedefs::get() {
    static const TestTypedefs instance;
    return instance;
}

void TestTypedefs::addTypes() {
    // The pushes below copy these pointers, which are null until the types are built.
    TestPoint::initializeType();
    TestFlags::initializeType();
    TestRecord::initializeType();
    TestChild::initializeType();
    types.push_back(TestPoint::TDX_TEST_POINT);
    types.push_back(TestFlags::TDX_TEST_FLAGS);
    types.push_back(TestRecord::TDX_TEST_RECORD);
    types.push_back(TestChild::TDX_TEST_CHILD);
}

}  // namespace testsupport
