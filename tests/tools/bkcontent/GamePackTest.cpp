// The game's content pack as the build writes it (build/<dir>/game-pack):
// every id the game's scripts name (game-pack-ids.json beside this file,
// grown with each set of scripts) is there with its kind and with the
// size, regions, animations, group, pausing or looping the list gives; the groups,
// game attributes and configuration are those the scripts rely on. The
// proving grounds (proving-pack-ids.json) are in a folder of their own,
// over the pack (build/<dir>/game-proving), and not in the pack.

#include "com/tessary/Data.h"
#include "com/tessary/io/tdx/TdxFont.h"
#include "com/tessary/io/tdx/TdxMusic.h"
#include "com/tessary/io/tdx/TdxResource.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/io/tdx/actortype/TdxAnimation.h"
#include "com/tessary/io/tdx/actortype/TdxSprite.h"
#include "com/tessary/io/tdx/scene/TdxScene.h"
#include "com/tessary/io/tdx/scene/layers/TdxInteractiveLayer.h"
#include "com/tessary/io/tdx/scene/physics/TdxRegion.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/GroupDef.h"
#include "com/tessary/models/actor/Animation.h"
#include "runtime/Map.h"
#include "tdx/io/ByteBuffer.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxList.h"
#include "tdx/io/TdxReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace game_pack_test {

#if defined(BK_SOURCE_DIR) && defined(BK_GAME_PACK_DIR) && defined(BK_PROVING_PACK_DIR)

namespace {

using namespace com::tessary;
using namespace com::tessary::io::tdx;
namespace fs = std::filesystem;

// The pack folders are compile definitions. If one of the three macros is not defined, the tests
// are not compiled at all and none is registered.
const std::string PACK = BK_GAME_PACK_DIR;
const std::string PROVING = BK_PROVING_PACK_DIR;

// The stream is not checked. A file that cannot be opened reads as empty text, which parse rejects
// by throwing, so a missing JSON file fails the running test.
nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

nlohmann::json idsFile(const std::string& name) { return readJson(std::string(BK_SOURCE_DIR) + "/tests/tools/bkcontent/" + name); }

// Reads one data file whole and hands its bytes to a reader; callers take the content from
// getRoot(). A missing file throws with the names of the targets to build, which tells a pack that
// was not built from one with wrong content.
std::shared_ptr<tdx::io::TdxReader> readData(const std::string& relative, const std::string& folder = PACK) {
    std::ifstream in(folder + "/" + relative, std::ios::binary);
    if (!in) throw std::runtime_error(folder + " has no " + relative + " (build the targets game_pack and proving_pack)");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto reader = std::make_shared<tdx::io::TdxReader>(Typedefs::get(), false, true);
    reader->readData(tdx::io::ByteBuffer::make(bytes, relative));
    return reader;
}

class GamePackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both are read afresh for each test. If either read throws, gtest records a fatal failure
        // and skips the test's body.
        ids = idsFile("game-pack-ids.json");
        resources = readResources(PACK);
    }
    static std::map<int, rt::Dynamic> readResources(const std::string& folder) {
        std::map<int, rt::Dynamic> out;
        auto file = readData("assets/data/resources.tdx", folder);
        auto listView = file->getRoot().as<tdx::io::TdxDynamicList>();
        if (!listView) throw std::runtime_error(folder + ": resources.tdx is not a list");
        auto& list = *listView;
        // readObject() takes no index, so the list keeps the place itself. It must be called
        // exactly once a pass.
        for (int i = 0, n = list.length(); i < n; ++i) {
            auto v = list.readObject();
            // The map holds one value per id; a later entry with the same id replaces the earlier
            // one.
            out[v.as<TdxResource>()->getId()] = v;
        }
        return out;
    }
    void TearDown() override {
        // These statics outlast a test. The groups test leaves Data and the model loaded from its
        // folder, so without this the next test in the same process would start from them.
        // TearDown runs after a failed assertion too.
        Data::resetStatics();
        Data::byteSource = nullptr;
        models::GameModel::resetStatics();
        models::actor::Animation::resetStatics();
    }

    // Gives null both when the id is missing and when the resource is of another kind, so one
    // ASSERT_TRUE on the result covers presence and kind.
    template <typename T>
    static std::shared_ptr<T> resource(const std::map<int, rt::Dynamic>& in, int id) {
        auto it = in.find(id);
        return it == in.end() ? nullptr : it->second.as<T>();
    }
    template <typename T>
    std::shared_ptr<T> resource(int id) {
        return resource<T>(resources, id);
    }

    // Takes the resources as an argument, hiding the member of that name, so that the same checks
    // serve the game's pack and the proving grounds' folder.
    static void expectActorTypes(const std::map<int, rt::Dynamic>& resources, const nlohmann::json& entries);
    static void expectScenes(const std::string& folder, const nlohmann::json& entries);

    nlohmann::json ids;
    std::map<int, rt::Dynamic> resources;
};

void GamePackTest::expectActorTypes(const std::map<int, rt::Dynamic>& resources, const nlohmann::json& entries) {
    for (const auto& e : entries) {
        const int id = e["id"];
        // The trace names the entry in each failure below, as the loop shares its lines among all
        // entries. Each entry must have a role text, which is read here without a check.
        SCOPED_TRACE("actor type " + std::to_string(id) + " (" + e["role"].get<std::string>() + ")");
        auto type = resource<actortype::TdxActorType>(resources, id);
        // A failed ASSERT returns from this function only: the entries after this one go
        // unchecked, while the calling test carries on.
        ASSERT_TRUE(type);
        // The actor type holds only its sprite's id; the sprite is a resource of its own in the
        // same map.
        auto sprite = resource<actortype::TdxSprite>(resources, type->getSprite());
        ASSERT_TRUE(sprite);
        // A placeholder fits the 320 x 180 screen, and is seen.
        EXPECT_GT(sprite->getWidth(), 0);
        EXPECT_GT(sprite->getHeight(), 0);
        EXPECT_LE(sprite->getWidth(), 320);
        EXPECT_LE(sprite->getHeight(), 180);
        std::set<std::string> names;
        auto& anims = sprite->getAnimations();
        // next() moves through the list by itself, like readObject() above. The names go into a
        // set because only their presence matters: animations the list does not mention are
        // allowed.
        for (int i = 0, n = anims.length(); i < n; ++i) names.insert(anims.next<actortype::TdxAnimation>().getName());
        if (e.contains("animations")) {
            for (const auto& a : e["animations"]) EXPECT_TRUE(names.count(a.get<std::string>())) << "no animation " << a;
        }
        if (e.contains("group")) {
            EXPECT_EQ(type->getGroupID(), e["group"].get<int>());
        }
        if (e.contains("pausable")) {
            EXPECT_EQ(type->getPausable(), e["pausable"].get<bool>());
        }
    }
}

TEST_F(GamePackTest, EveryActorTypeHasItsAnimationsAndGroup) { expectActorTypes(resources, ids["actorTypes"]); }

void GamePackTest::expectScenes(const std::string& folder, const nlohmann::json& entries) {
    for (const auto& e : entries) {
        const int id = e["id"];
        SCOPED_TRACE("scene " + std::to_string(id) + " (" + e["role"].get<std::string>() + ")");
        // Id 12 is read from assets/data/scene-12.tdx. A missing file throws out of this function
        // and ends the whole calling test, unlike the assertions here.
        auto reader = readData("assets/data/scene-" + std::to_string(id) + ".tdx", folder);
        auto s = reader->getRoot().as<scene::TdxScene>();
        ASSERT_TRUE(s);
        // Catches a scene written under another scene's file name.
        EXPECT_EQ(s->getId(), id);
        if (e.contains("size")) {
            EXPECT_EQ(s->getWidth(), e["size"][0].get<int>());
            EXPECT_EQ(s->getHeight(), e["size"][1].get<int>());
        } else {
            // With no size in the list, a scene must still fill the 320 x 180 screen.
            EXPECT_GE(s->getWidth(), 320);
            EXPECT_GE(s->getHeight(), 180);
        }
        if (e.contains("regions")) {
            // Compared as sets, so order does not matter, but the match is exact: a region the
            // list lacks fails as well as a missing one. An empty list demands a scene without
            // regions; leaving the key out skips the check.
            std::set<int> found, wanted;
            auto& regions = s->getRegions();
            for (int i = 0, n = regions.length(); i < n; ++i) found.insert(regions.next<scene::physics::TdxRegion>().getId());
            for (const auto& r : e["regions"]) wanted.insert(r.get<int>());
            EXPECT_EQ(found, wanted);
        }
        // Every scene has an actor layer; where the list says, the top one has that id.
        int topOrder = INT32_MAX, topId = -1;
        auto& layers = s->getLayers();
        // The lowest order is the top. With orders 2, 0, 1 the loop takes 2, then 0, and passes
        // over 1; on a tie the first layer stays. Layers of another kind give null and are
        // skipped, but must still be read to reach the next. If none matches, topId stays -1.
        for (int i = 0, n = layers.length(); i < n; ++i)
            if (auto l = layers.readObject().as<scene::layers::TdxInteractiveLayer>(); l && l->getOrder() < topOrder)
                topOrder = l->getOrder(), topId = l->getId();
        EXPECT_NE(topId, -1);
        if (e.contains("topLayer")) {
            EXPECT_EQ(topId, e["topLayer"].get<int>());
        }
    }
}

TEST_F(GamePackTest, EverySceneHasItsSizeRegionsAndTopLayer) { expectScenes(PACK, ids["scenes"]); }

// The scenes of the game's scene list are those of the ids list, so no
// scene made for tests is among them.
std::set<int> sceneList(const std::string& folder) {
    std::set<int> out;
    Data::useFolder(folder + "/assets/data");
    auto model = models::GameModel::get();
    model->loadScenes();
    for (const auto& [id, scene] : model->scenes) out.insert(id);
    // Cleared here and not left to TearDown, because one test calls this for two folders, and the
    // second call must not meet the first one's model.
    Data::resetStatics();
    Data::byteSource = nullptr;
    models::GameModel::resetStatics();
    return out;
}

TEST_F(GamePackTest, ThePackHoldsOnlyTheGameAndTheProvingGroundsLieOverIt) {
    const nlohmann::json proving = idsFile("proving-pack-ids.json");
    std::set<int> gameScenes, provingScenes;
    for (const auto& e : ids["scenes"]) gameScenes.insert(e["id"].get<int>());
    for (const auto& e : proving["scenes"]) provingScenes.insert(e["id"].get<int>());
    // With no proving scenes, the absence checks below would pass without looking at anything.
    ASSERT_FALSE(provingScenes.empty());
    EXPECT_EQ(sceneList(PACK), gameScenes);
    for (const int id : provingScenes) EXPECT_FALSE(fs::exists(PACK + "/assets/data/scene-" + std::to_string(id) + ".tdx")) << id;
    for (const auto& e : proving["actorTypes"]) EXPECT_FALSE(resources.count(e["id"].get<int>())) << "actor type " << e["id"];
    for (const auto& f : fs::directory_iterator(PACK + "/config"))
        EXPECT_EQ(f.path().filename().string().find("proving"), std::string::npos) << f.path();

    // The proving grounds' folder: the whole game, then what is made for tests.
    std::set<int> both = gameScenes;
    // The comparison with the union is exact, so a game scene lost from the folder fails just as a
    // stray one does.
    both.insert(provingScenes.begin(), provingScenes.end());
    EXPECT_EQ(sceneList(PROVING), both);
    const auto provingResources = readResources(PROVING);
    expectActorTypes(provingResources, ids["actorTypes"]);
    expectActorTypes(provingResources, proving["actorTypes"]);
    expectScenes(PROVING, proving["scenes"]);
    // Its configuration is the game's; its variants start in its grounds.
    EXPECT_EQ(readJson(PROVING + "/config/game-config.json"), readJson(PACK + "/config/game-config.json"));
    for (const char* variant : {"proving-movement", "proving-pit", "proving-hazards", "proving-spikes", "proving-paths",
                                "proving-platforms", "proving-mechanisms", "proving-buttons", "proving-lasers",
                                "proving-breaking", "level-win"}) {
        // The variant "proving-pit" is config/game-config-proving-pit.json. Only its start scene
        // and keys are checked; the rest may differ from the game's.
        const auto config = readJson(PROVING + "/config/game-config-" + variant + ".json");
        EXPECT_TRUE(provingScenes.count(config["initSceneID"].get<int>())) << variant;
        EXPECT_EQ(config["keys"], readJson(PACK + "/config/game-config.json")["keys"]) << variant;
    }
}

TEST_F(GamePackTest, EverySoundIsAToneOfItsKindAndEveryFontIsThere) {
    std::set<std::string> files;
    for (const auto& e : ids["sounds"]) {
        const int id = e["id"];
        SCOPED_TRACE("sound " + std::to_string(id));
        auto sound = resource<TdxMusic>(id);
        ASSERT_TRUE(sound);
        // One flag decides three things: looping, streaming and the folder. Sound 40 with loop
        // true must be assets/music/sound-40.ogg, and with loop false assets/sfx/sound-40.ogg.
        const bool music = e["loop"];
        EXPECT_EQ(sound->getLoop(), music);
        EXPECT_EQ(sound->getStream(), music);
        const std::string file = PACK + (music ? "/assets/music/" : "/assets/sfx/") + "sound-" + std::to_string(id) + ".ogg";
        ASSERT_TRUE(fs::exists(file));
        // Each sound is its own tone, not a copy of another.
        std::ifstream in(file, std::ios::binary);
        // The set holds whole file contents; insert reports false when the same bytes are already
        // in it.
        EXPECT_TRUE(files.insert(std::string(std::istreambuf_iterator<char>(in), {})).second) << "same bytes as another sound";
    }
    for (const auto& f : ids["fonts"]) EXPECT_TRUE(resource<TdxFont>(f.get<int>())) << "font " << f;
}

TEST_F(GamePackTest, GroupsAndGameAttributesAreThoseTheScriptsRelyOn) {
    // Group 0 holds the player and nothing else.
    for (const auto& [id, v] : resources)
        if (auto type = v.as<actortype::TdxActorType>()) {
            // Compares two booleans, so it fails both when 473 is outside group 0 and when another
            // type is in it.
            EXPECT_EQ(type->getGroupID() == 0, id == 473) << "actor type " << id;
        }

    Data::useFolder(PACK + "/assets/data");
    auto model = models::GameModel::get();
    std::map<std::string, int> groups;
    for (const auto& g : model->groups) groups[g->name] = g->ID;
    // Must come before the lookup: operator[] adds a missing name with the value 0, and the next
    // check would then pass with no such group.
    ASSERT_TRUE(groups.count("Players"));
    EXPECT_EQ(groups["Players"], 0);
    for (const char* name : {"Pushable Blocks", "Beam Receivers", "Platforms", "Hazards", "Effects"})
        EXPECT_TRUE(groups.count(name)) << name;
    EXPECT_EQ(groups["Pushable Blocks"], 7);
    EXPECT_EQ(groups["Beam Receivers"], 9);
    // The loop includes Effects itself, so effects must not collide with each other either.
    for (const auto& [name, id] : groups) EXPECT_FALSE(models::GameModel::collides(groups["Effects"], id)) << name;
    EXPECT_TRUE(models::GameModel::collides(0, groups["Hazards"]));
    EXPECT_TRUE(models::GameModel::collides(0, groups["Platforms"]));

    for (const auto& [name, initial] : ids["attributes"].items()) {
        SCOPED_TRACE(name);
        const rt::Dynamic v = model->gameAttributes->get(rt::Dynamic(name));
        // The kind of the JSON value picks the check. A list attribute must start empty, whatever
        // the ids file holds in it.
        if (initial.is_array()) {
            EXPECT_TRUE(v.isArray());
            EXPECT_EQ(v.toString(), "[]");
        } else if (initial.is_boolean()) {
            EXPECT_EQ(v, rt::Dynamic(initial.get<bool>())) << "found " << v.toString();
        } else {
            // Checked first so that the comparison is between numbers. A failure here ends the
            // test, leaving later attributes unchecked.
            ASSERT_TRUE(v.isNumeric());
            EXPECT_EQ(v, rt::Dynamic(initial.get<int>())) << "found " << v.toString();
        }
    }
}

TEST_F(GamePackTest, ConfigurationStartsAtTheFirstStartUpSceneOnTheGamesScreen) {
    const auto config = readJson(PACK + "/config/game-config.json");
    EXPECT_EQ(config["stageWidth"], 320);
    EXPECT_EQ(config["stageHeight"], 180);
    EXPECT_EQ(config["initSceneID"], 12);
    for (const char* control : {"Left", "Right", "Up", "Down", "Space", "Enter", "Esc", "Restart", "Fullscreen", "Mute",
                                "Mute2", "0", "Run", "Left Analog", "Right Analog", "Up Analog", "Down Analog"}) {
        // The key must be known to exist before the next line, since operator[] on a const JSON
        // object requires it.
        ASSERT_TRUE(config["keys"].contains(control)) << control;
        // A control listed with null, [] or {} counts as having no key.
        EXPECT_FALSE(config["keys"][control].empty()) << control;
    }
}

}  // namespace

#endif

}  // namespace game_pack_test
