// The content registry over a fixture set of the four data files: lookups
// by ID and by name, caching, unknown IDs and names, behaviours, all actor
// types, and atlas loading.

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/io/tdx/TdxFont.h"
#include "com/tessary/io/tdx/TdxMusic.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/io/tdx/actortype/TdxSprite.h"
#include "com/tessary/io/tdx/game/TdxAtlas.h"
#include "com/tessary/io/tdx/snippet/TdxSnippetDef.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/Reproducers.h"
#include "support/ScratchFolder.h"
#include "support/content/ContentFiles.h"
#include "support/content/ImageAssets.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"

#include <gtest/gtest.h>

namespace data_test {

namespace {

using namespace com::tessary;
using namespace com::tessary::io::tdx;
using testsupport::ContentFiles;

// Hero (actor type 1, sprite 2 of the same name), Jump (sound 3, atlas 1),
// Title (font 4, atlas 2 for all scenes) and behaviour 10.
class DataTest : public ::testing::Test {
protected:
    // Everything is in place before a test first calls Data::get(), because the registry reads the
    // files when it is built.
    void SetUp() override {
        // The actor type and the sprite below share the name Hero on purpose: a plain "Hero" must
        // give the actor type and "Sprite_Hero" the sprite.
        auto hero = files.resource<actortype::TdxActorType>(1, "Hero");
        hero->setSprite(2);
        hero->setEventSnippetID(-1);
        auto sprite = files.resource<actortype::TdxSprite>(2, "Hero");
        sprite->setDefaultAnimation(0);
        auto jump = files.resource<TdxMusic>(3, "Jump", 1);
        jump->setVolume(50);
        files.resource<TdxFont>(4, "Title", 2);
        // Its atlas is active, so the font reads its files when it is made.
        Engine::IMG_BASE = "1x";
        // Both file names carry the font's ID, 4, and sit in the folder named by IMG_BASE. The one
        // glyph, character 65, is 4 by 6, the same size as the bitmap added for it.
        assets.addFile("assets/graphics/1x/font-4.fnt", "<font><chars><char id=\"65\" width=\"4\" height=\"6\"/></chars></font>");
        assets.add("assets/graphics/1x/font-4.png", fw::BitmapData(4, 6));
        assets.install();

        auto& atlases = files.gameRecord->createAtlases(2);
        auto& a1 = atlases.next<game::TdxAtlas>();
        a1.setId(1);
        a1.setName("Level");
        // No resource has ID 77. The atlas test relies on it to see how loading and unloading
        // treat a member that doesn't exist.
        auto& m1 = a1.createMembers(3);
        for (int m : {3, 4, 77}) m1.writeInt(m);
        auto& a2 = atlases.next<game::TdxAtlas>();
        a2.setId(2);
        a2.setAllScenes(true);
        a2.createMembers(1).writeInt(4);

        files.behaviorCount = 1;
        // The int argument is ignored, so a behaviorCount above 1 would give several definitions
        // the same ID 10.
        files.fillBehavior = [](int, rt::Object& o) {
            auto& d = static_cast<snippet::TdxSnippetDef&>(o);
            d.setId(10);
            d.setName("Walk");
            d.setClassname("scripts.Walk");
        };
        files.install();
    }
    // Both values are static and outlive the fixture, so without this they would carry over into
    // the next test of the same process.
    void TearDown() override {
        models::actor::Animation::resetStatics();
        Engine::IMG_BASE.clear();
    }

    testsupport::ImageAssets assets;
    ContentFiles files;
};

TEST_F(DataTest, LooksResourcesUpByIdAndByName) {
    auto data = Data::get();
    EXPECT_EQ(Data::get(), data);
    auto hero = std::dynamic_pointer_cast<models::actor::ActorType>(data->resourceByName("Hero"));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->ID, 1);
    auto sprite = std::dynamic_pointer_cast<models::actor::Sprite>(data->resourceByName("Sprite_Hero"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->ID, 2);
    // Loaded by name, filed under the ID too, and the other way round.
    EXPECT_EQ(data->resources->map->get(1), rt::Dynamic(hero));
    auto jump = data->resource(3);
    ASSERT_TRUE(std::dynamic_pointer_cast<models::Sound>(jump));
    EXPECT_EQ(data->resourceMap->map->get("Jump"), rt::Dynamic(jump));
    // Three resources have been looked up by now, yet the file was read once: later lookups work
    // from what the registry already holds.
    EXPECT_EQ(files.reads("assets/data/resources.tdx"), 1);
}

TEST_F(DataTest, ASecondLookupReadsNothingAgain) {
    auto data = Data::get();
    int loads = 0;
    // The loader is copied out before it is replaced. The wrapper calls this copy, so lookups
    // still build real resources; calling through data->resources->initializer instead would make
    // it call itself without end.
    auto loader = data->resources->initializer;
    data->resources->initializer = rt::makeClosure("counting", 1, [&](std::vector<rt::Dynamic>& a) {
        ++loads;
        return loader->call(a);
    });
    auto first = data->resource(2);
    auto second = data->resource(2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(loads, 1);
}

TEST_F(DataTest, UnknownIdsAndNamesTraceOnEveryCall) {
    auto data = Data::get();
    // Capturing starts after the registry exists, so the list compared below holds the lookups'
    // lines and none from building it.
    rt::TraceCapture traces;
    EXPECT_FALSE(data->resource(99));
    EXPECT_FALSE(data->resource(99));
    EXPECT_FALSE(data->resourceByName("Sprite_Nobody"));
    EXPECT_FALSE(data->resourceByName("Sprite_Jump"));  // a sound is not a sprite
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Error: resource with id 99 doesn't exist.",
                                                        "Error: resource with id 99 doesn't exist.",
                                                        "Resource with name Sprite_Nobody doesn't exist.",
                                                        "Resource with name Sprite_Jump doesn't exist."}));
}

TEST_F(DataTest, BehaviourDefinitionsAreReadOnFirstUse) {
    auto data = Data::get();
    auto walk = data->behavior(10);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->name, "Walk");
    EXPECT_EQ(walk->classname, "scripts.Walk");
    EXPECT_EQ(data->behavior(10), walk);
    rt::TraceCapture traces;
    EXPECT_FALSE(data->behavior(11));
    EXPECT_EQ(traces.lines().size(), 1u);
}

TEST_F(DataTest, AllActorTypesAreBuiltAnewOnce) {
    auto data = Data::get();
    // Hero is loaded through the normal lookup first, so that the list below can be shown to hold
    // a different object for the same ID.
    auto before = data->resource(1);
    auto all = data->getAllActorTypes();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(std::static_pointer_cast<models::Resource>(all[0]), before);
    // The second call must hand back the very object of the first, so callers share these
    // instances even though they differ from the ones resource() returns.
    auto again = data->getAllActorTypes();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], all[0]);
}

TEST_F(DataTest, AtlasesSwitchTheirMembersAndTrace) {
    auto data = Data::get();
    auto model = models::GameModel::get();
    EXPECT_FALSE(data->gameTdx);
    ASSERT_TRUE(model->getAtlas(2));
    // Nobody has called loadAtlas yet: atlas 2 is active because it is marked for all scenes,
    // while atlas 1 waits to be loaded. Font 4 and sound 3 follow their atlases.
    EXPECT_TRUE(model->getAtlas(2)->active);
    EXPECT_FALSE(model->getAtlas(1)->active);
    EXPECT_TRUE(data->resource(4)->isAtlasActive());
    EXPECT_FALSE(data->resource(3)->isAtlasActive());

    rt::TraceCapture traces;
    // Loading walks the members 3, 4 and 77. The sound traces its missing file, the font traces
    // nothing and 77 traces an unknown ID.
    data->loadAtlas(1);
    EXPECT_TRUE(model->getAtlas(1)->active);
    EXPECT_TRUE(data->resource(3)->isAtlasActive());
    // Atlas 1 is already active, so this call traces its "Load Atlas: 1" line but doesn't walk the
    // members again; otherwise a second error for 77 would follow it.
    data->loadAtlas(1);
    data->unloadAtlas(1);
    // There is no atlas 5. The call traces its own line and does nothing else that shows.
    data->unloadAtlas(5);
    EXPECT_FALSE(model->getAtlas(1)->active);
    // The fixture serves no file for the sound effect Jump.
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Load Atlas: 1", "Asset not found: assets/sfx/sound-3.ogg",
                                                        "Error: resource with id 77 doesn't exist.",
                                                        "Load Atlas: 1", "Unload Atlas: 1",
                                                        "Error: resource with id 77 doesn't exist.",
                                                        "Unload Atlas: 5"}));
}

TEST_F(DataTest, ResetReadsTheFilesAgain) {
    // Holding the first sound keeps its memory in use, so the second can't land at the same
    // address and the pointers differ only if a new object was made.
    auto first = Data::get()->resource(3);
    Data::resetStatics();
    auto second = Data::get()->resource(3);
    EXPECT_NE(first, second);
    // Two registries were built, each with one check and one read, which makes 2 * 2 = 4.
    EXPECT_EQ(files.reads("assets/data/game.tdx"), 4);  // a check and a read per registry
}

TEST(DataLoading, MissingFilesAreErrorsThatNameThem) {
    ContentFiles files;
    files.install();
    // Erasing after install() still takes effect, since the files are fetched when Data::get()
    // runs.
    files.files.erase("assets/data/resources.tdx");
    try {
        Data::get();
        FAIL();
    } catch (const rt::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("assets/data/resources.tdx"), std::string::npos);
    }
    // Clears what the failed attempt may have left, so the next get() starts from nothing.
    Data::resetStatics();
    // Both files are missing now, yet the error expected below speaks of the game, so that file
    // has to be dealt with before the resources.
    files.files.erase("assets/data/game.tdx");
    try {
        Data::get();
        FAIL();
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "Data - Could not load game. Check your logs for a possible cause.");
    }
    EXPECT_FALSE(Data::instance);
}

// A shape coordinate of about 1e34 cannot be held by the masks built from it:
// its sprite is refused naming the file and the field, and every other
// resource still loads.
TEST(DataLoading, ShapeCoordinatesBeyondTheMaskRangeAreRefusedNamingTheFile) {
    ContentFiles files;
    files.install();
    const std::string path = "assets/data/resources.tdx";
    // The path goes in with the bytes because the refusal is expected to name the file.
    files.files[path] = tdx::io::ByteBuffer::make(testsupport::Reproducers::bytes("resources-shape-coordinate-overflow.tdx"), path);
    auto data = Data::get();
    int refused = 0, loaded = 0;
    for (const auto& [id, address] : data->resourceLookup) {
        // The try sits inside the loop so that a refused sprite ends only its own lookup. An ID
        // that gives null without throwing counts in neither total.
        try {
            if (data->resource(id)) ++loaded;
        } catch (const rt::ScriptError& e) {
            ++refused;
            EXPECT_NE(e.message().find(": point "), std::string::npos) << e.message();
            EXPECT_NE(e.message().find("is beyond 1000000 pixels in assets/data/resources.tdx"), std::string::npos) << e.message();
        }
    }
    EXPECT_EQ(refused, 1);
    EXPECT_GT(loaded, 0);
}

TEST(DataLoading, ReadsTheFourFilesFromAFolder) {
    ContentFiles files;
    files.resource<TdxFont>(4, "Title");
    files.install();
    testsupport::ScratchFolder folder("data");
    for (auto& [path, bytes] : files.files) {
        // Keeps what follows the last slash, so "assets/data/game.tdx" is written as "game.tdx". A
        // path without a slash stays whole, because npos + 1 wraps to 0.
        auto name = path.substr(path.rfind('/') + 1);
        // Built from a pointer range, so zero bytes in the binary data are kept instead of ending
        // the string.
        folder.write(name, std::string(bytes->bytes(), bytes->bytes() + bytes->length()));
    }
    // Has to come before the first Data::get(), which reads the files.
    Data::useFolder(folder.path());
    auto font = Data::get()->resourceByName("Title");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->ID, 4);
}

}  // namespace

}  // namespace data_test
