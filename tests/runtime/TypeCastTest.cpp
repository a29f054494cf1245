// The remembering cast gives what dynamic_cast gives, for every type it has
// seen and in any order: casts to a seam beside the class (a virtual base,
// which lies elsewhere in each derived type), from that seam back to the
// class, down the tree and to classes the object is not; more types than it
// keeps at once; null in, null out; a shared result shares the ownership.

#include "runtime/Object.h"
#include "runtime/TypeCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace type_cast_test {

namespace {

struct Seam {
    virtual ~Seam() = default;
    int seam = 1;
};
struct Node : rt::Object {
    int node = 2;
};
struct Thing : Node, virtual Seam {
    int thing = 3;
};
// Each puts the shared seam at another distance from the start.
struct Bigger : Thing {
    double more[3] = {4, 5, 6};
};
struct Wider : Bigger, virtual Seam {
    std::string wide = "wide";
};
struct Plain : Node {};
struct Loose : rt::Object, Seam {};

template <class T, class S>
void expectSame(S* from, const char* what) {
    EXPECT_EQ(rt::TypeCast::cast<T>(from), dynamic_cast<T*>(from)) << what;
}

TEST(TypeCast, GivesWhatDynamicCastGivesForEveryTypeInAnyOrder) {
    std::vector<std::shared_ptr<rt::Object>> objects = {std::make_shared<Thing>(), std::make_shared<Bigger>(), std::make_shared<Wider>(),
                                                        std::make_shared<Plain>(), std::make_shared<Loose>(), std::make_shared<Node>()};
    // Round after round, so answers come both fresh and remembered, and
    // more types than the cast keeps push each other out.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", object " << i);
            rt::Object* o = objects[i].get();
            expectSame<Seam>(o, "object to the seam");
            expectSame<Thing>(o, "object down to a class");
            expectSame<Bigger>(o, "object further down");
            expectSame<Node>(o, "object to a middle class");
            if (Seam* seam = dynamic_cast<Seam*>(o)) {
                expectSame<Node>(seam, "seam back to the class");
                expectSame<rt::Object>(seam, "seam to the object");
                expectSame<Wider>(seam, "seam down to the widest");
                if (Thing* thing = rt::TypeCast::cast<Thing>(seam)) {
                    EXPECT_EQ(thing->thing, 3);
                    EXPECT_EQ(rt::TypeCast::cast<Seam>(static_cast<rt::Object*>(thing))->seam, 1);
                }
            }
        }
    }
}

TEST(TypeCast, NullStaysNullAndASharedResultSharesTheOwnership) {
    EXPECT_EQ(rt::TypeCast::cast<Seam>(static_cast<rt::Object*>(nullptr)), nullptr);
    EXPECT_EQ(rt::TypeCast::cast<Seam>(std::shared_ptr<rt::Object>()), nullptr);
    EXPECT_EQ(rt::TypeCast::of<Seam>(rt::Dynamic()), nullptr);
    EXPECT_EQ(rt::TypeCast::of<Seam>(rt::Dynamic(7)), nullptr) << "no reference";

    auto wider = std::make_shared<Wider>();
    const std::shared_ptr<rt::Object> object = wider;
    const long before = wider.use_count();
    {
        std::shared_ptr<Seam> seam = rt::TypeCast::cast<Seam>(object);
        ASSERT_EQ(seam.get(), dynamic_cast<Seam*>(wider.get()));
        EXPECT_EQ(wider.use_count(), before + 1);
        std::shared_ptr<Bigger> back = rt::TypeCast::cast<Bigger>(seam);
        EXPECT_EQ(back.get(), static_cast<Bigger*>(wider.get()));
        EXPECT_EQ(rt::TypeCast::of<Wider>(rt::Dynamic(object)), wider);
        EXPECT_EQ(rt::TypeCast::of<Plain>(rt::Dynamic(object)), nullptr) << "not that class";
    }
    EXPECT_EQ(wider.use_count(), before);
}

}  // namespace

}  // namespace type_cast_test
