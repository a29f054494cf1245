// A description made of several files: included files and folders add
// their records to the main file's, scene folders add scenes; a fault in
// any file names that file, and a fault leaves the game folder as it was.

#include "bkcontent/ContentError.h"
#include "bkcontent/ContentTool.h"
#include "com/tessary/Data.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Animation.h"
#include "runtime/Map.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace content_parts_test {

using testsupport::ScratchFolder;
namespace fs = std::filesystem;

namespace {

using namespace com::tessary;

// One whole sprite record without a list around it. Tests splice it between two raw string halves,
// so it must stay a bare object with no trailing comma. Its id 2 is the number the actor types
// below refer to and the duplicate cases collide on.
const char* SPRITE = R"({"id": 2, "name": "Hero", "animations": [{"id": 0, "frameWidth": 8, "frameHeight": 8}]})";

// Every file of a folder with its bytes, by path inside the folder.
std::map<std::string, std::string> contents(const std::string& folder) {
    // An ordered map makes two snapshots comparable with ==, whatever order the directory iterator
    // visits the files in.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // Folders leave no entry, so an empty folder left behind would not change a snapshot.
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        // The stream is binary, so the bytes arrive without newline translation. The {} is a
        // default-built stream iterator, which serves as the end of the file.
        out[fs::relative(e.path(), folder).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// Tests that read a build back go through static engine state, which outlives a test object. The
// fixture clears it after each test, so a later test cannot find records loaded from an earlier
// scratch folder.
class ContentPartsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Data::resetStatics();
        Data::byteSource = nullptr;
        models::GameModel::resetStatics();
        models::actor::Animation::resetStatics();
    }
};

TEST_F(ContentPartsTest, IncludedFilesAndFoldersAddTheirRecords) {
    ScratchFolder src("parts-src");
    // Scene 8 is defined two folders down, in scenes/a/first.json, so the start scene can be
    // checked only once the scene files have been gathered.
    src.write("game.json", R"({"config": {"initSceneID": 8}, "attributes": {"Lives": 3},
                             "include": ["actors/", "sounds.json"], "scenes": ["scenes/"]})");
    // The sprite is in this file, but group 4 is in the neighbouring groups.json, so ids must
    // resolve over the combined records and not file by file.
    src.write("actors/hero.json", std::string(R"({"sprites": [)") + SPRITE + R"(],
                                   "actorTypes": [{"id": 1, "name": "Hero", "sprite": 2, "groupID": 4}]})");
    src.write("actors/groups.json", R"({"groups": [{"id": 4, "name": "Heroes"}], "attributes": {"Score": 0}})");
    // This text would not parse as JSON. The build succeeds only if a folder include passes over
    // files of other kinds.
    src.write("actors/README.md", "not a description");
    src.write("sounds.json", R"({"sounds": [{"id": 40, "name": "Beep"}], "include": ["more/fonts.json"]})");
    src.write("more/fonts.json", R"({"fonts": [{"id": 30, "name": "Main"}]})");
    // Places actor type 1, which comes from actors/hero.json, in a scene read from another folder.
    src.write("scenes/b.json", R"({"id": 5, "name": "Second", "width": 32, "height": 32,
                                  "layers": [{"id": 0}], "actors": [{"type": 1, "layer": 0}]})");
    // Lies one level below the named folder, so finding scene 8 later proves that scene folders
    // are searched recursively.
    src.write("scenes/a/first.json", R"({"id": 8, "name": "First", "width": 64, "height": 64})");
    ScratchFolder out("parts-out");
    bkcontent::ContentTool::buildFile(src.file("game.json"), out.path(), {false});

    // Must come before the first Data::get(), so that the engine loads the folder just written.
    Data::useFolder(out.file("assets/data"));
    auto data = Data::get();
    auto hero = std::dynamic_pointer_cast<models::actor::ActorType>(data->resource(1));
    // The cast gives null both for a missing resource and for one of another kind. The assertion
    // stops the test before the pointer is used.
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->groupID, 4);
    EXPECT_TRUE(data->resource(2));
    EXPECT_TRUE(fs::exists(out.file("assets/graphics/1x/font-30.fnt")));
    EXPECT_TRUE(data->resource(40));
    auto model = models::GameModel::get();
    model->loadScenes();
    ASSERT_EQ(model->scenes.size(), 2u);
    EXPECT_TRUE(model->getScene(5));
    EXPECT_TRUE(model->getScene(8));
    // Lives comes from the main file and Score from an included one, so both being present shows
    // that attributes are merged and not replaced.
    EXPECT_EQ(model->gameAttributes->get(rt::Dynamic("Lives")), rt::Dynamic(3));
    EXPECT_EQ(model->gameAttributes->get(rt::Dynamic("Score")), rt::Dynamic(0));
    // The description gives a single group. The other five in the model do not come from it, so a
    // change to the engine's own groups changes this number too.
    EXPECT_EQ(model->groups.size(), 6u);
    EXPECT_FALSE(fs::exists(out.file(".bkcontent-partial")));
}

// A test game over the game: the description underneath is read with its
// own folder and gives the configuration; the one over it adds its
// records, scenes and variants, which may name the records underneath.
TEST_F(ContentPartsTest, ADescriptionOverAnotherAddsItsRecordsScenesAndVariants) {
    ScratchFolder src("parts-src");
    // Its include and its scene folder are written relative to game/. The description over it has
    // a scenes/ folder of its own, so resolving these paths against the wrong folder would lose
    // scene 8.
    src.write("game/game.json", R"({"config": {"initSceneID": 8, "stageWidth": 320}, "configVariants": {"start": {"initSceneID": 8}},
                                  "include": ["actors.json"], "scenes": ["scenes/"]})");
    src.write("game/actors.json", std::string(R"({"sprites": [)") + SPRITE + R"(], "actorTypes": [{"id": 1, "sprite": 2}]})");
    src.write("game/scenes/first.json", R"({"id": 8, "width": 64, "height": 64})");
    // The path after "over" may climb out of the folder with "..", which an include may not. Scene
    // 900 exists only in this description, so the variant's start scene has to be checked against
    // the joined scenes.
    src.write("proving/game.json", R"({"over": "../game/game.json", "configVariants": {"ground": {"initSceneID": 900}},
                                     "include": ["more/"], "scenes": ["scenes/"]})");
    // Crate 5 borrows sprite 2 from the game underneath and takes group 4 from its own file.
    src.write("proving/more/crate.json", R"({"actorTypes": [{"id": 5, "sprite": 2, "groupID": 4}], "groups": [{"id": 4, "name": "Crates"}]})");
    src.write("proving/scenes/ground.json", R"({"id": 900, "width": 32, "height": 32, "layers": [{"id": 0}],
                                              "actors": [{"type": 1, "layer": 0}, {"type": 5, "layer": 0}]})");
    ScratchFolder out("parts-out");
    bkcontent::ContentTool::buildFile(src.file("proving/game.json"), out.path(), {false});

    Data::useFolder(out.file("assets/data"));
    auto crate = std::dynamic_pointer_cast<models::actor::ActorType>(Data::get()->resource(5));
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->groupID, 4);
    EXPECT_TRUE(Data::get()->resource(1));
    auto model = models::GameModel::get();
    model->loadScenes();
    EXPECT_TRUE(model->getScene(8));
    EXPECT_TRUE(model->getScene(900));
    // A missing file yields an empty string, so the searches below fail as ordinary expectations
    // instead of throwing.
    auto config = [&](const std::string& name) {
        std::ifstream in(out.file("config/" + name));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The search text includes the space after the colon, so it depends on the layout in which the
    // configuration is written as well as on the value.
    EXPECT_NE(config("game-config.json").find("\"initSceneID\": 8"), std::string::npos);
    EXPECT_NE(config("game-config-start.json").find("\"initSceneID\": 8"), std::string::npos);
    const std::string ground = config("game-config-ground.json");
    EXPECT_NE(ground.find("\"initSceneID\": 900"), std::string::npos) << ground;
    EXPECT_NE(ground.find("\"stageWidth\": 320"), std::string::npos) << "the configuration underneath";

    // The game underneath, built alone, knows nothing of what lies over it.
    ScratchFolder alone("parts-out");
    // Uses a second output folder while the first still exists, so nothing from the earlier build
    // can satisfy or spoil the checks. This relies on ScratchFolder giving two folders of the same
    // name different paths.
    bkcontent::ContentTool::buildFile(src.file("game/game.json"), alone.path(), {false});
    EXPECT_TRUE(fs::exists(alone.file("assets/data/scene-8.tdx")));
    EXPECT_FALSE(fs::exists(alone.file("assets/data/scene-900.tdx")));
    EXPECT_FALSE(fs::exists(alone.file("config/game-config-ground.json")));
}

// Each case: the files besides game.json, the main file, the file the
// fault must name (relative to the source folder; empty for the main
// file) and a part of the message.
TEST_F(ContentPartsTest, FaultsNameTheFileTheyAreIn) {
    struct Case {
        std::map<std::string, std::string> files;
        const char* main;
        const char* file;
        const char* expected;
    };
    // A complete description around the sprite, for cases that need the same record in two files.
    const std::string sprite = std::string(R"({"sprites": [)") + SPRITE + "]}";
    // Where two files clash, the named file depends on the record kinds as well as on include
    // order. With sprite 2 in both a.json and b.json the fault is in b.json, but with a sound 2 in
    // a.json and a sprite 2 in b.json it is in a.json, although that was included first. Between a
    // description and the one under it, the upper one is named. Expected texts that stop at "also
    // in" leave out a path that changes with the scratch folder.
    const Case cases[] = {
        {{{"a.json", R"({"actorTypes": [{"id": 1, "sprite": 99}]})"}}, R"({"include": ["a.json"]})", "a.json",
         "actorTypes[0].sprite: no sprite with id 99"},
        {{{"s/one.json", R"({"id": 0, "width": 32, "height": 32, "layers": [{"id": 0}], "actors": [{"type": 7, "layer": 0}]})"}},
         R"({"scenes": ["s/"]})", "s/one.json", "actors[0].type: no actor type with id 7"},
        {{{"a.json", R"({"scenes": [{"id": 0, "width": 32, "height": 32, "eventSnippetID": 3}]})"}},
         R"({"include": ["a.json"]})", "a.json", "scenes[0].eventSnippetID: no behaviour with id 3"},
        {{{"a.json", R"({"config": {"initSceneID": 0}})"}}, R"({"include": ["a.json"]})", "a.json",
         "config: only the main description gives config"},
        {{}, R"({"include": ["nope.json"]})", "", "include[0]: cannot read"},
        {{}, R"({"scenes": ["gone.json"]})", "", "scenes[0]: cannot read"},
        {{{"bad.json", "{\"sprites\": [}"}}, R"({"include": ["bad.json"]})", "bad.json", "not valid JSON"},
        {{{"a.json", "[1, 2]"}}, R"({"include": ["a.json"]})", "a.json", "expected an object"},
        {{{"a.json", R"({"spirtes": []})"}}, R"({"include": ["a.json"]})", "a.json", "spirtes: unknown field"},
        {{{"a.json", sprite}, {"b.json", sprite}}, R"({"include": ["a.json", "b.json"]})", "b.json",
         "sprites[0].id: resource id 2 is used twice (also in "},
        {{{"a.json", R"({"sounds": [{"id": 2}]})"}, {"b.json", sprite}}, R"({"include": ["a.json", "b.json"]})", "a.json",
         "resource id 2 is used twice (also in "},
        {{{"s/a.json", R"({"id": 4, "width": 32, "height": 32})"}, {"s/b.json", R"({"id": 4, "width": 32, "height": 32})"}},
         R"({"scenes": ["s/"]})", "s/b.json", "id: scene id 4 is used twice (also in "},
        {{{"a.json", R"({"groups": [{"id": 7, "name": "A"}]})"}, {"b.json", R"({"groups": [{"id": 7, "name": "B"}]})"}},
         R"({"include": ["a.json", "b.json"]})", "b.json", "groups[0].id: group id 7 is used twice (also in "},
        {{{"a.json", R"({"behaviors": [{"id": 1}]})"}, {"b.json", R"({"behaviors": [{"id": 1}]})"}},
         R"({"include": ["a.json", "b.json"]})", "b.json", "behaviors[0].id: behaviour id 1 is used twice"},
        {{{"a.json", R"({"attributes": {"Lives": 1}})"}}, R"({"attributes": {"Lives": 3}, "include": ["a.json"]})", "a.json",
         "attributes.Lives: game attribute \"Lives\" is given twice (also in "},
        {{{"p/a.json", sprite}}, R"({"include": ["p/", "p/a.json"]})", "", "include[1]: "},
        {{{"a.json", R"({"include": ["a.json"]})"}}, R"({"include": ["a.json"]})", "a.json", "is named twice"},
        {{}, R"({"include": ["../elsewhere.json"]})", "", "include[0]: included files lie inside the description's folder"},
        {{}, R"({"include": [3]})", "", "include[0]: expected a text"},
        {{{"base.json", R"({"config": {}})"}}, R"({"over": "base.json", "config": {}})", "",
         "config: a description over another gives no config (the one under it does)"},
        {{{"base.json", R"({"configVariants": {"a": {}}})"}}, R"({"over": "base.json", "configVariants": {"a": {}}})", "",
         "configVariants.a: configuration variant \"a\" is given twice (also in "},
        {{}, R"({"over": "nope.json"})", "", "over: cannot read"},
        {{{"base.json", R"({"over": "game.json"})"}}, R"({"over": "base.json"})", "base.json", "is named twice"},
        {{{"base.json", "{\"scenes\": [}"}}, R"({"over": "base.json"})", "base.json", "not valid JSON"},
        {{{"a.json", R"({"over": "b.json"})"}}, R"({"include": ["a.json"]})", "a.json", "over: only the main description gives over"},
        {{{"base.json", R"({"scenes": [{"id": 4, "width": 32, "height": 32}]})"}},
         R"({"over": "base.json", "scenes": [{"id": 4, "width": 32, "height": 32}]})", "", "scene id 4 is used twice (also in "},
    };
    for (const auto& c : cases) {
        // New folders for each case keep a file of one case from being picked up by the next.
        ScratchFolder src("parts-src");
        for (const auto& [name, text] : c.files) src.write(name, text);
        src.write("game.json", c.main);
        ScratchFolder out("parts-out");
        // The dereference tests the first character, so "" selects game.json while "a.json"
        // selects itself.
        const std::string file = src.file(*c.file ? c.file : "game.json");
        try {
            bkcontent::ContentTool::buildFile(src.file("game.json"), out.path(), {false});
            // Reached only when the build did not throw. It records the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.main;
        } catch (const bkcontent::ContentError& e) {
            // The file must match as a whole path, while the message is searched for a part.
            EXPECT_EQ(e.file(), file) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// A fault found while the files are written (a scene placing an unknown
// actor type, a tile of an unknown tileset) leaves what was there.
TEST_F(ContentPartsTest, AFaultLeavesTheGameFolderAsItWas) {
    ScratchFolder src("parts-src");
    src.write("game.json", R"({"include": ["actors.json"], "scenes": ["scenes/"]})");
    src.write("actors.json", std::string(R"({"sprites": [)") + SPRITE + R"(], "actorTypes": [{"id": 1, "sprite": 2}]})");
    src.write("scenes/one.json", R"({"id": 0, "width": 32, "height": 32, "layers": [{"id": 0}], "actors": [{"type": 1, "layer": 0}]})");
    ScratchFolder out("parts-out");
    // A file the builder did not write. It becomes part of the snapshot, so a build that cleared
    // the folder would be noticed.
    out.write("bramblekeep", "the program");
    bkcontent::ContentTool::buildFile(src.file("game.json"), out.path(), {false});
    const auto before = contents(out.path());
    // Proves that the first build really wrote a scene. Otherwise the comparisons below could hold
    // between two nearly empty folders.
    ASSERT_TRUE(before.count("assets/data/scene-0.tdx"));

    // Both scenes are valid JSON with known fields, and fail only on a reference: actor type 9
    // where only type 1 exists, and tileset 5 where no tileset is described.
    const char* broken[] = {
        R"({"id": 0, "width": 32, "height": 32, "layers": [{"id": 0}], "actors": [{"type": 9, "layer": 0}]})",
        R"({"id": 0, "width": 32, "height": 32, "layers": [{"id": 0, "tiles": {"legend": {"#": [5, 0]}, "rows": ["#"]}}]})",
    };
    for (const char* scene : broken) {
        src.write("scenes/one.json", scene);
        // A sound new scene beside the broken one. If a failed build let any finished output
        // through, files for scene 1 would appear in the folder.
        src.write("scenes/two.json", R"({"id": 1, "width": 32, "height": 32})");
        EXPECT_THROW(bkcontent::ContentTool::buildFile(src.file("game.json"), out.path(), {false}), bkcontent::ContentError);
        EXPECT_EQ(contents(out.path()), before);
        // Checked separately because the snapshot lists files only and would miss an empty folder.
        EXPECT_FALSE(fs::exists(out.file(".bkcontent-partial")));
    }
}

}  // namespace

}  // namespace content_parts_test
