// By-name member lookups through a class's index: the nearest class's
// member of a name, and a base that is registered after its derived class.

#include "runtime/ClassBuilder.h"

#include <gtest/gtest.h>

namespace class_info_index_test {

namespace {

class Shape : public rt::Object {
public:
    int sides = 0;
    int area() { return 1; }
};

// Hides area rather than overriding it, as neither version is virtual; the result therefore
// depends on which class's registered entry the lookup picks.
class Square : public Shape {
public:
    double sides2 = 4;
    int area() { return 4; }
};

class Orphan : public rt::Object {
public:
    int own = 1;
    int inherited = 2;
};

// The base is registered first, and && skips Square if that fails. Square answers "sides" from
// sides2, so a lookup that wrongly reached Shape's field would give 0 instead of 4.0.
const bool registered = rt::ClassBuilder<Shape>("test.index.Shape").field<&Shape::sides>("sides").method<&Shape::area>("area").done() &&
                        rt::ClassBuilder<Square>("test.index.Square", "test.index.Shape")
                            .fieldAdapter(
                                "sides", rt::FieldType::Float, [](rt::Object& o) { return rt::Dynamic(static_cast<Square&>(o).sides2); },
                                [](rt::Object&, const rt::Dynamic& v) { return v; })
                            .method<&Square::area>("area")
                            .done();

TEST(ClassInfoIndex, TheNearestClassAnswersAName) {
    auto square = std::make_shared<Square>();
    EXPECT_EQ(square->getFieldByName("sides"), rt::Dynamic(4.0));
    std::vector<rt::Dynamic> none;
    const rt::ClassInfo* cls = square->getClass();
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->findMethod("area")->invoke(square.get(), none), rt::Dynamic(4));
    EXPECT_EQ(cls->findField("nothing"), nullptr);
    // "sides" exists as a field only; fields and methods are looked up apart.
    EXPECT_EQ(cls->findMethod("sides"), nullptr);
}

TEST(ClassInfoIndex, ABaseRegisteredLaterIsFound) {
    // The base is given by name alone and nothing is registered under that name yet.
    rt::ClassBuilder<Orphan>("test.index.Orphan", "test.index.LateBase").field<&Orphan::own>("own").done();
    auto o = std::make_shared<Orphan>();
    EXPECT_EQ(o->getFieldByName("own"), rt::Dynamic(1));
    // This early lookup misses on purpose: the miss must not be remembered once the base arrives.
    EXPECT_TRUE(o->getFieldByName("inherited").isNull());
    // Not a C++ base of Orphan. The two are linked only by registered name, which is why the
    // adapter casts the object to Orphan.
    struct LateBase : rt::Object {};
    rt::ClassBuilder<LateBase>("test.index.LateBase")
        .fieldAdapter(
            "inherited", rt::FieldType::Int, [](rt::Object& self) { return rt::Dynamic(static_cast<Orphan&>(self).inherited); },
            [](rt::Object&, const rt::Dynamic& v) { return v; })
        .done();
    EXPECT_EQ(o->getFieldByName("inherited"), rt::Dynamic(2));
}

}  // namespace

}  // namespace class_info_index_test
