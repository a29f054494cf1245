// The lent argument list: one list per call site, reused call after call,
// a list of its own for a call made from inside another, and nothing held
// once a call returns (also when it throws).

#include "runtime/ArgumentLoan.h"
#include "runtime/Array.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace argument_loan_test {

namespace {

using rt::ArgumentLoan;
using rt::Dynamic;

TEST(ArgumentLoan, TheSpareListServesCallAfterCallAndHoldsNothingBetween) {
    ArgumentLoan::Spare spare;
    const std::vector<Dynamic>* first = nullptr;
    std::weak_ptr<rt::Object> passed;
    {
        auto value = rt::Array::make();
        passed = value;
        ArgumentLoan args(spare, {Dynamic(value), 2});
        EXPECT_TRUE(args.usesSpare());
        ASSERT_EQ(args.list().size(), 2u);
        EXPECT_EQ(args.list()[1].toInt(), 2);
        first = &args.list();
    }
    EXPECT_TRUE(passed.expired()) << "the list kept the last call's value alive";
    EXPECT_FALSE(spare.lent);
    ArgumentLoan again(spare, {3});
    EXPECT_EQ(&again.list(), first);
    ASSERT_EQ(again.list().size(), 1u);
    EXPECT_EQ(again.list()[0].toInt(), 3);
}

TEST(ArgumentLoan, ACallFromInsideAnotherGetsItsOwnListAndLeavesTheOuterOneAlone) {
    ArgumentLoan::Spare spare;
    ArgumentLoan outer(spare, {1, 2});
    {
        ArgumentLoan inner(spare, {9});
        EXPECT_FALSE(inner.usesSpare());
        EXPECT_NE(&inner.list(), &outer.list());
        inner.list().push_back(10);
    }
    EXPECT_TRUE(spare.lent) << "the inner loan's end freed the outer one's list";
    ASSERT_EQ(outer.list().size(), 2u);
    EXPECT_EQ(outer.list()[0].toInt(), 1);
    EXPECT_EQ(outer.list()[1].toInt(), 2);
}

TEST(ArgumentLoan, ACallThatThrowsGivesTheListBackEmpty) {
    ArgumentLoan::Spare spare;
    try {
        ArgumentLoan args(spare, {1});
        throw std::runtime_error("handler failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(spare.lent);
    EXPECT_TRUE(spare.list.empty());
}

}  // namespace

}  // namespace argument_loan_test
