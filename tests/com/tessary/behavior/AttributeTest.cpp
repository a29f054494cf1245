// An attribute's raw value converted by its type name, and kept once found.

#include "com/tessary/Data.h"
#include "com/tessary/behavior/Attribute.h"
#include "com/tessary/io/tdx/TdxFont.h"
#include "com/tessary/io/tdx/TdxMusic.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/Sound.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "support/content/ContentFiles.h"

#include <gtest/gtest.h>

namespace attribute_test {

namespace {

using com::tessary::Data;
using com::tessary::behavior::Attribute;
using rt::Dynamic;

// Only the value and its type vary between the tests; the ID and both names are fixed because the
// conversion does not depend on them here.
Attribute make(Dynamic value, const std::string& type) { return Attribute(1, "_X", "X", std::move(value), type, Dynamic(), false); }

TEST(Attribute, PlainValuesAndIDs) {
    struct Case {
        const char* type;
        Dynamic value;
        Dynamic expected;
    };
    // Zero and false must come back as values and not be taken for null. An actor given as "12"
    // becomes the number 12, text that is no number becomes null, and an unknown type gives null
    // whatever its value.
    for (const Case& c : {Case{"int", 0, 0}, Case{"float", 2.5, 2.5}, Case{"bool", false, false}, Case{"color", -16777216, -16777216},
                          Case{"text", "hi", "hi"}, Case{"control", "Left", "Left"}, Case{"actorgroup", 3, 3},
                          Case{"actor", "12", 12}, Case{"actor", "abc", Dynamic()}, Case{"actor", Dynamic(), Dynamic()},
                          Case{"region", 4, 4}, Case{"joint", Dynamic(), Dynamic()}, Case{"mystery", 5, Dynamic()}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value.toString());
        Attribute a = make(c.value, c.type);
        EXPECT_EQ(a.getRealValue(), c.expected);
        // Asked twice on purpose: the first call converts, the second must give the same answer
        // from what was kept.
        EXPECT_EQ(a.getRealValue(), c.expected);
    }
}

TEST(Attribute, ThisActorIsTheParent) {
    Attribute a = make("thisactor", "actor");
    auto owner = rt::Map::make();
    a.parent = Dynamic(owner);
    // Compares object identity, so a copy of the parent would fail.
    EXPECT_EQ(a.getRealValue().identity(), owner.get());
}

TEST(Attribute, EmptyListsAndMapsAreMadeOnce) {
    for (const char* type : {"list", "map"}) {
        // Both an empty text and null stand for "no content yet". The container made for them must
        // be the same object on the next call, or anything added to it would be lost.
        for (Dynamic raw : {Dynamic(""), Dynamic()}) {
            Attribute a = make(raw, type);
            Dynamic first = a.getRealValue();
            ASSERT_TRUE(first.isObject()) << type;
            EXPECT_EQ(std::string(type) == "list", first.isArray());
            EXPECT_EQ(a.getRealValue().identity(), first.identity());
        }
    }
    // A list that already exists is handed out as it is, not copied.
    auto given = rt::Array::of({1});
    Attribute a = make(Dynamic(given), "list");
    EXPECT_EQ(a.getRealValue().identity(), given.get());
}

TEST(Attribute, NoSoundDoesNotTouchTheRegistry) {
    // The registry must not exist yet when this test starts; otherwise the last check could not
    // show that -1 and null are answered without creating it.
    ASSERT_FALSE(Data::instance);
    for (Dynamic raw : {Dynamic(-1), Dynamic()}) {
        for (const char* type : {"sound", "actortype", "font"}) {
            Attribute a = make(raw, type);
            EXPECT_TRUE(a.getRealValue().isNull());
        }
    }
    EXPECT_FALSE(Data::instance);
}

TEST(Attribute, ResourcesOfTheirKindAndScenesFromTheGameModel) {
    // The resources and scene headers are declared, then installed, and only then are the scenes
    // loaded, so that ID 5 can be found below.
    testsupport::ContentFiles files;
    files.resource<com::tessary::io::tdx::TdxMusic>(3, "Jump");
    files.resource<com::tessary::io::tdx::TdxFont>(4, "Title");
    files.sceneHeaders = {{5, "Level 1"}};
    files.install();
    com::tessary::models::GameModel::get()->loadScenes();

    Attribute sound = make(3, "sound");
    auto jump = sound.getRealValue().as<com::tessary::models::Sound>();
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->ID, 3);
    // ID 4 is a font and ID 3 a sound, so both exist but are of another kind. The result is null,
    // not an object of the wrong type.
    EXPECT_TRUE(make(4, "actortype").getRealValue().isNull());
    EXPECT_TRUE(make(3, "font").getRealValue().isNull());

    Attribute scene = make(5, "scene");
    Dynamic level = scene.getRealValue();
    ASSERT_TRUE(level.as<com::tessary::models::Scene>());
    EXPECT_EQ(scene.getRealValue().identity(), level.identity());
    Attribute missing = make(9, "scene");
    EXPECT_TRUE(missing.getRealValue().isNull());
    // A failed lookup leaves the kept value null.
    EXPECT_TRUE(missing.realValue.isNull());
}

}  // namespace

}  // namespace attribute_test
