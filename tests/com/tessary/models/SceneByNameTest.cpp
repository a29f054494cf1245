// The scene and background models as scripts and content reach them: their
// fields in order, read and written by name.

#include "com/tessary/models/Scene.h"
#include "com/tessary/models/background/ImageBackground.h"
#include "com/tessary/models/scene/Tile.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "support/content/TileFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scene_by_name_test {

namespace {

using namespace com::tessary::models;

// listFieldNames fills the array it is handed; the names are copied out as strings in the order
// they were listed.
std::vector<std::string> fieldNames(const rt::Object& o) {
    rt::Array names;
    o.listFieldNames(names);
    std::vector<std::string> out;
    for (const auto& n : names.items()) out.push_back(n.toString());
    return out;
}

// The names in order within the listed fields.
bool inOrder(const std::vector<std::string>& listed, const std::vector<std::string>& expected) {
    // Index of the next expected name. Other listed names are passed over: {a, x, b} against {a,
    // b} moves it 0, 1, 1, 2 and holds, while {b, a} stops at 1 and fails.
    std::size_t at = 0;
    for (const auto& name : listed)
        if (at < expected.size() && name == expected[at]) ++at;
    return at == expected.size();
}

TEST(SceneByName, EveryFieldReadsAndWritesByNameInItsOrder) {
    auto scene = std::make_shared<Scene>(5, "Five");
    const std::vector<std::string> fields = {"ID",          "name",          "sceneWidth",    "sceneHeight", "tileWidth",
                                             "tileHeight",  "gravityX",      "gravityY",      "eventID",     "colorBackground",
                                             "layers",      "actors",        "behaviorValues", "atlases",    "retainsAtlases",
                                             "wireframes",  "joints",        "regions",       "terrainRegions", "animatedTiles",
                                             "shapeList",   "currW",         "currH"};
    EXPECT_TRUE(inOrder(fieldNames(*scene), fields));
    // Methods are reached through the same lookup as fields and come back bound to their object,
    // so the call needs no arguments.
    EXPECT_EQ(scene->getFieldByName("getID").asFunction()->call({}), rt::Dynamic(5));

    struct Case {
        const char* field;
        rt::Dynamic value;
        // Because null means the value itself, a case here cannot expect a null to be read back.
        rt::Dynamic readBack;  // null: the value itself
    };
    auto atlases = rt::Array::make();
    atlases->push(3);
    atlases->push(1);
    auto tile = std::make_shared<scene::Tile>();
    auto tiles = rt::Array::make();
    tiles->push(rt::Dynamic(std::static_pointer_cast<rt::Object>(tile)));
    auto map = rt::Map::make(rt::Map::KeyKind::Int);
    // tileWidth is a whole number and 31.7 is cut to 31, not rounded to 32; gravityY keeps its
    // fraction.
    const std::vector<Case> cases = {{"sceneWidth", 640, {}},        {"gravityY", 9.5, {}},     {"name", std::string("N"), {}},
                                     {"tileWidth", 31.7, 31},        {"retainsAtlases", true, {}}, {"actors", map, {}},
                                     {"currW", 12, {}}};
    for (const Case& c : cases) {
        scene->setFieldByName(c.field, c.value);
        EXPECT_EQ(scene->getFieldByName(c.field), c.readBack.isNull() ? c.value : c.readBack) << c.field;
    }
    // The field is a std::vector<int>, so a write by name converts the script array element by
    // element, in order, and a read by name hands out an array again.
    scene->setFieldByName("atlases", atlases);
    EXPECT_EQ(scene->atlases, (std::vector<int>{3, 1}));
    EXPECT_EQ(scene->getFieldByName("atlases").asArray()->length(), 2);
    scene->setFieldByName("animatedTiles", tiles);
    ASSERT_EQ(scene->animatedTiles.size(), 1u);
    // The pointers are equal: the list holds the very tile that was pushed, not a copy.
    EXPECT_EQ(scene->animatedTiles[0], tile);
    // Filled from C++ and then read by name, to show that the array reflects the vector's present
    // content. Writing an empty array then clears the vector.
    scene->shapeList.push_back(std::make_shared<b2CircleShape>());
    EXPECT_EQ(scene->getFieldByName("shapeList").asArray()->length(), 1);
    scene->setFieldByName("shapeList", rt::Array::make());
    EXPECT_TRUE(scene->shapeList.empty());
    // This scene was made but never loaded, so it has no layers and the field reads as null.
    EXPECT_TRUE(scene->getFieldByName("layers").isNull());
    auto statics = rt::ClassRegistry::instance().resolveClass("com.tessary.models.Scene");
    ASSERT_TRUE(statics);
}

TEST(SceneByName, BackgroundsAnswerTheirInterfaceByName) {
    ASSERT_TRUE(rt::ClassRegistry::instance().resolveClass("com.tessary.models.Background"));
    testsupport::EngineStatics statics;
    auto image = std::make_shared<background::ImageBackground>(4, -1, "Sky", std::vector<int>{100, 200}, 0.5, 0.5, false);
    EXPECT_TRUE(inOrder(fieldNames(*image), {"currFrame", "currTime", "img", "frames", "durations", "parallaxX", "parallaxY",
                                             "repeats", "repeated", "graphicsLoaded"}));
    auto durations = image->getFieldByName("durations").asArray();
    ASSERT_TRUE(durations);
    EXPECT_EQ(durations->length(), 2);
    EXPECT_EQ(durations->items()[1], rt::Dynamic(200));
    // One duration in place of two: the write replaces the whole list and does not merge into it,
    // so nothing of {100, 200} remains.
    auto fewer = rt::Array::make();
    fewer->push(50);
    image->setFieldByName("durations", fewer);
    EXPECT_EQ(image->durations, (std::vector<int>{50}));
    EXPECT_TRUE(image->getFieldByName("frames").asArray());
    auto draw = image->getFieldByName("draw");
    ASSERT_TRUE(draw.isFunction());
    // The first argument is null, and the call only has to return; nothing is checked about what
    // was drawn.
    draw.asFunction()->call({rt::Dynamic(), 0, 0, 10, 10});
}

}  // namespace

}  // namespace scene_by_name_test
