/*
 * Checks a map that fills itself: get returns a stored value or calls the loader and keeps its
 * result. The loader used here counts its calls, which tells a remembered value from a newly
 * loaded one. Null results and failed loads leave nothing behind, so the next get tries again.
 */
#include "com/tessary/utils/LazyMap.h"

#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"

#include <gtest/gtest.h>

namespace lazy_map_test {

using com::tessary::utils::LazyMap;

namespace {
// A loader that makes a new record per call and counts its calls.
struct Loader {
    int calls = 0;
    // The closure holds a plain pointer to this Loader, so the Loader has to outlive the map that
    // calls it.
    rt::FunctionPtr fn() {
        return rt::makeClosure("load", 1, [this](std::vector<rt::Dynamic>& a) -> rt::Dynamic {
            ++calls;
            // Negative integers stand for records that do not exist. The type is checked first
            // because some tests use string keys.
            if (a[0].isInt() && a[0].intValue() < 0) return {};
            return rt::Dynamic(std::make_shared<rt::Record>(
                std::initializer_list<std::pair<std::string, rt::Dynamic>>{{"id", a[0]}}));
        });
    }
};
}  // namespace

TEST(LazyMapTest, LoadsOnceAndRemembers) {
    Loader loader;
    auto lazy = std::make_shared<LazyMap>(rt::Map::make(rt::Map::KeyKind::Int), loader.fn());
    // Asking whether a key exists does not load it: the count is still 1 after the get that
    // follows.
    EXPECT_FALSE(lazy->exists(3));
    rt::Dynamic first = lazy->get(3);
    EXPECT_EQ(loader.calls, 1);
    EXPECT_TRUE(lazy->exists(3));
    rt::Dynamic second = lazy->get(3);
    EXPECT_EQ(loader.calls, 1);
    EXPECT_EQ(first.objectValue(), second.objectValue());
    lazy->get(5);
    auto keys = lazy->keys();
    ASSERT_EQ(keys->length(), 2);
    EXPECT_EQ(keys->get(0).intValue(), 3);
    EXPECT_EQ(keys->get(1).intValue(), 5);
    EXPECT_EQ(lazy->iterator()->length(), 2);
}

TEST(LazyMapTest, RemoveMakesTheNextGetLoadAgain) {
    Loader loader;
    auto lazy = std::make_shared<LazyMap>(rt::Map::make(), loader.fn());
    rt::Dynamic first = lazy->get("a");
    // The result tells whether the key was there, so a second removal gives false.
    EXPECT_TRUE(lazy->remove("a"));
    EXPECT_FALSE(lazy->remove("a"));
    rt::Dynamic again = lazy->get("a");
    EXPECT_EQ(loader.calls, 2);
    // The first record is still held here, so the new one cannot share its address, and different
    // pointers prove a second load.
    EXPECT_NE(first.objectValue(), again.objectValue());
}

TEST(LazyMapTest, NullIsNeverRemembered) {
    Loader loader;
    auto lazy = std::make_shared<LazyMap>(rt::Map::make(rt::Map::KeyKind::Int), loader.fn());
    EXPECT_TRUE(lazy->get(-1).isNull());
    EXPECT_TRUE(lazy->get(-1).isNull());
    EXPECT_TRUE(lazy->get(-1).isNull());
    // One call for each get: the null was not stored as an answer.
    EXPECT_EQ(loader.calls, 3);
    // A null that was set reads as absent too.
    lazy->set(7, rt::Dynamic());
    lazy->get(7);
    EXPECT_EQ(loader.calls, 4);
    // A set value is returned without the loader.
    lazy->set(8, "eight");
    EXPECT_EQ(lazy->get(8).stringValue(), "eight");
    EXPECT_EQ(loader.calls, 4);
}

TEST(LazyMapTest, LoaderFailuresStoreNothing) {
    auto failing = rt::makeClosure("load", 1, [](std::vector<rt::Dynamic>&) -> rt::Dynamic {
        throw rt::ScriptError("no such record");
    });
    auto lazy = std::make_shared<LazyMap>(rt::Map::make(), failing);
    // The loader's error reaches the caller, and the key must not be left half entered.
    EXPECT_THROW(lazy->get("x"), rt::ScriptError);
    EXPECT_FALSE(lazy->exists("x"));

    // A missing loader is accepted at construction and fails at the first get that needs it.
    auto none = std::make_shared<LazyMap>(rt::Map::make(), nullptr);
    EXPECT_THROW(none->get("x"), rt::ScriptError);
    EXPECT_FALSE(none->exists("x"));
}

TEST(LazyMapTest, ByName) {
    Loader loader;
    std::vector<rt::Dynamic> args{rt::Dynamic(rt::Map::make()), rt::Dynamic(loader.fn())};
    rt::ObjectPtr obj = rt::ClassRegistry::instance().createInstance("com.tessary.utils.LazyMap", args);
    ASSERT_NE(obj, nullptr);
    rt::Dynamic v = obj->getFieldByName("get").asFunction()->call({"k"});
    EXPECT_TRUE(v.isObject());
    EXPECT_EQ(loader.calls, 1);
    // The loaded value is kept in the map field, where it can be seen without going through get.
    EXPECT_TRUE(obj->getFieldByName("map").asMap()->exists("k"));
}

}  // namespace lazy_map_test
