/*
 * Checks how record types get their layout and how sets of types number them. Composed types are
 * built by hand or through the test records' initializeType and compared with fixed sizes and
 * offsets. Typedef sets are checked for order and typecodes, and substitute types, which carry a
 * stored layout, for resolving their type names afterwards.
 */
#include "runtime/ScriptError.h"
#include "support/tdx/TestChild.h"
#include "support/tdx/TestFlags.h"
#include "support/tdx/TestTypedefs.h"
#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxTypedefSet.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/core/header/TdxFieldInfo.h"
#include "tdx/core/header/TdxHeader.h"
#include "tdx/core/header/TdxTypeInfo.h"
#include "tdx/core/reflect/SubstituteType.h"

#include <gtest/gtest.h>

namespace type_system_test {

using namespace tdx::core;

namespace {

// Lists the type's own fields; those of a parent are left out.
std::vector<std::int32_t> addresses(const ComposedType& t) {
    std::vector<std::int32_t> out;
    for (const auto& f : t.getFields()) out.push_back(f->getAddress());
    return out;
}

TEST(ComposedTypeTest, FieldsArePackedInDeclarationOrderWithoutPadding) {
    ComposedType flags("Flags");
    flags.createField("b", TdxTypes::BOOLEAN.get());
    flags.createField("i", TdxTypes::INTEGER.get());
    flags.createField("f", TdxTypes::FLOAT.get());
    // 1 + 4 + 4 bytes; aligning the integer to 4 would give 12.
    EXPECT_EQ(flags.getSize(), 9);
    EXPECT_EQ(addresses(flags), (std::vector<std::int32_t>{0, 1, 5}));

    ComposedType base("Base");
    for (int k = 0; k < 4; ++k) base.createField("i" + std::to_string(k), TdxTypes::INTEGER.get());
    ComposedType sub("Sub");
    sub.inherit(&base);
    auto own = sub.createField("own", TdxTypes::INTEGER.get());
    // Four integers of 4 bytes fill 0 to 15.
    EXPECT_EQ(own->getAddress(), 16);
    EXPECT_EQ(sub.getSize(), 20);
    EXPECT_EQ(sub.getFields().size(), 1u);  // the parent's fields are not repeated
    EXPECT_EQ(sub.getParent(), &base);
    // The lookup goes on into the parent, where i2 is the third integer: 2 * 4 = 8.
    EXPECT_EQ(sub.findField("i2")->getAddress(), 8);

    ComposedType point("Point");
    point.createField("x", TdxTypes::FLOAT.get());
    point.createField("y", TdxTypes::FLOAT.get());
    ComposedType holder("Holder");
    holder.createField("p", &point);
    // The point is stored inline with its 8 bytes, not as a 4-byte address.
    EXPECT_EQ(holder.createField("after", TdxTypes::FLOAT.get())->getAddress(), 8);
    EXPECT_EQ(holder.getSize(), 12);
}

TEST(ComposedTypeTest, HeaderTypesHaveTheFormatsLayout) {
    TdxTypedefSet::basicTypes();
    EXPECT_EQ(header::TdxHeader::TDX_HEADER->getSize(), 24);
    // root is a dynamic of 8 bytes, so it ends exactly at the header's 24.
    EXPECT_EQ(header::TdxHeader::root->getAddress(), 16);
    EXPECT_EQ(header::TdxHeader::root->getType(), TdxTypes::DYNAMIC.get());
    EXPECT_EQ(header::TdxTypeInfo::TDX_TYPE_INFO->getSize(), 16);
    EXPECT_EQ(header::TdxTypeInfo::size->getAddress(), 12);
    EXPECT_EQ(header::TdxFieldInfo::TDX_FIELD_INFO->getSize(), 12);
    EXPECT_EQ(header::TdxFieldInfo::fieldAddress->getAddress(), 8);
}

TEST(ComposedTypeTest, InitializeTypeBuildsTheParentFirstAndOnlyOnce) {
    // The descriptors are static and may survive from an earlier test in the same process, so
    // nothing here relies on their being null at the start.
    testsupport::TestChild::initializeType();
    ASSERT_TRUE(testsupport::TestRecord::TDX_TEST_RECORD);
    EXPECT_EQ(testsupport::TestChild::TDX_TEST_CHILD->getParent(), testsupport::TestRecord::TDX_TEST_RECORD.get());
    EXPECT_EQ(testsupport::TestRecord::TDX_TEST_RECORD->getSize(), 37);
    EXPECT_EQ(testsupport::TestChild::tail->getAddress(), 37);
    auto* before = testsupport::TestChild::TDX_TEST_CHILD.get();
    testsupport::TestChild::initializeType();
    // A second run that created the field again would make the size 45, and a new descriptor would
    // leave pointers to the old one behind.
    EXPECT_EQ(testsupport::TestChild::TDX_TEST_CHILD.get(), before);
    EXPECT_EQ(before->getSize(), 41);
}

TEST(TdxTypeTest, BasicTypesCannotCreateViewsAndPrintTheirName) {
    EXPECT_EQ(TdxTypes::FLOAT->toString(), "TdxType [name=float]");
    for (const auto& t : {TdxTypes::INTEGER, TdxTypes::DYNAMIC, TdxTypes::LIST}) {
        try {
            t->createInstance(nullptr);
            FAIL() << t->getName();
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), "Can't create an instance of type " + t->getName());
        }
    }
    ComposedType bare("Bare");
    // A composed type without an instantiator fails like a basic one.
    EXPECT_THROW(bare.createInstance(nullptr), rt::ScriptError);
}

TEST(TdxTypedefSetTest, BaseSetHoldsTheNineFixedTypes) {
    TdxTypedefSet set;
    ASSERT_EQ(set.getTypes().size(), 9u);
    const char* names[] = {"boolean", "integer", "float", "string", "list", "dynamic",
                           "TdxHeader", "TdxTypeInfo", "TdxFieldInfo"};
    const std::int32_t sizes[] = {1, 4, 4, 4, 4, 8, 24, 16, 12};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(set.getType(i)->getName(), names[i]);
        EXPECT_EQ(set.getType(i)->getSize(), sizes[i]);
        // A type's position is its typecode, so both lookups have to agree.
        EXPECT_EQ(set.getTypecode(set.getType(i)), i);
    }
    EXPECT_EQ(set.getHash(), 0);
    EXPECT_EQ(set.getType(-1), nullptr);
    EXPECT_EQ(set.getType(9), nullptr);
    ComposedType foreign("Foreign");
    // An unknown type gets 0, which is also boolean's code, and raises nothing.
    EXPECT_EQ(set.getTypecode(&foreign), 0);
}

TEST(TdxTypedefSetTest, SubclassAppendsItsTypesAfterTheFixedOnes) {
    const auto& set = testsupport::TestTypedefs::get();
    ASSERT_EQ(set.getTypes().size(), 13u);
    // The fixed types hold 0 to 8 and TestPoint 9.
    EXPECT_EQ(set.getTypecode(testsupport::TestFlags::TDX_TEST_FLAGS.get()), 10);
    EXPECT_EQ(set.getType(12)->getName(), "TestChild");
    EXPECT_EQ(set.getHash(), testsupport::TestTypedefs::HASH);
}

TEST(SubstituteTypeTest, KeepsTheStoredSizeAndResolvesNamesLater) {
    using reflect::SubstituteField;
    using reflect::SubstituteType;
    auto f1 = std::make_shared<SubstituteField>("a", "integer", 3);
    auto f2 = std::make_shared<SubstituteField>("b", "Nowhere", 7);
    EXPECT_EQ(f1->toString(), "TdxField [name=a, typeName=integer, address=3]");
    SubstituteType parent("P", "", std::vector<std::shared_ptr<SubstituteField>>{}, 4);
    SubstituteType t("T", "P", std::vector<std::shared_ptr<SubstituteField>>{f1, f2}, 99);
    // The size is the stored 99, not a sum over the fields.
    EXPECT_EQ(t.getSize(), 99);
    EXPECT_EQ(f1->getType(), nullptr);
    t.mapTypes({{"integer", TdxTypes::INTEGER.get()}, {"P", &parent}});
    EXPECT_EQ(t.getParent(), &parent);
    EXPECT_EQ(f1->getType(), TdxTypes::INTEGER.get());
    // A name missing from the map leaves the type null and raises nothing.
    EXPECT_EQ(f2->getType(), nullptr);
    EXPECT_THROW(t.createInstance(nullptr), rt::ScriptError);

    SubstituteType none("N", "", std::nullopt, 0);
    // No field list at all is kept apart from the empty list P has.
    EXPECT_FALSE(none.hasFieldList());
    none.mapTypes({});
    EXPECT_EQ(none.getParent(), nullptr);
}

}  // namespace

}  // namespace type_system_test
