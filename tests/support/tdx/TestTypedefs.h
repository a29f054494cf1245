#pragma once
// The type set of the reader's tests: TestPoint 9, TestFlags 10,
// TestRecord 11, TestChild 12; hash 20240601.

#include "tdx/core/TdxTypedefSet.h"

namespace testsupport {

class TestTypedefs : public tdx::core::TdxTypedefSet {
public:
    static constexpr std::int32_t HASH = 20240601;
    TestTypedefs();
    static const TestTypedefs& get();

    void addTypes() override;
    std::int32_t getHash() const override { return HASH; }
};

}  // namespace testsupport
