// The content tool: folders built from descriptions read back through the
// engine's reader and views; the sample game builds; faults in a
// description name the file and the field or id.

#include "bkcontent/AutotileLayout.h"
#include "bkcontent/ContentError.h"
#include "bkcontent/ContentTool.h"
#include "com/tessary/io/tdx/TdxBackground.h"
#include "com/tessary/io/tdx/TdxResource.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/io/tdx/actortype/TdxAnimShape.h"
#include "com/tessary/io/tdx/actortype/TdxAnimation.h"
#include "com/tessary/io/tdx/actortype/TdxSprite.h"
#include "com/tessary/io/tdx/game/TdxAtlas.h"
#include "com/tessary/io/tdx/game/TdxGame.h"
#include "com/tessary/io/tdx/game/autotile/TdxAutotileFormat.h"
#include "com/tessary/io/tdx/scene/TdxActorInstance.h"
#include "com/tessary/io/tdx/scene/TdxScene.h"
#include "com/tessary/io/tdx/scene/TdxSceneHeader.h"
#include "com/tessary/io/tdx/scene/TdxTile.h"
#include "com/tessary/io/tdx/scene/TdxTileset.h"
#include "com/tessary/io/tdx/scene/layers/TdxColorBackground.h"
#include "com/tessary/io/tdx/scene/layers/TdxImageBackground.h"
#include "com/tessary/io/tdx/scene/layers/TdxInteractiveLayer.h"
#include "com/tessary/io/tdx/scene/physics/TdxRegion.h"
#include "com/tessary/io/tdx/shape/TdxPoint.h"
#include "com/tessary/io/tdx/shape/TdxPolygon.h"
#include "com/tessary/io/tdx/shape/TdxWireframe.h"
#include "com/tessary/io/tdx/shape/TdxPolyRegion.h"
#include "com/tessary/io/tdx/snippet/TdxAttribute.h"
#include "com/tessary/io/tdx/snippet/TdxMapElement.h"
#include "com/tessary/io/tdx/snippet/TdxSnippet.h"
#include "com/tessary/io/tdx/snippet/TdxSnippetDef.h"
#include "framework/assets/AssetManifest.h"
#include "framework/display/BitmapData.h"
#include "support/ContentFolder.h"
#include "support/OggFiles.h"
#include "support/ScratchFolder.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

namespace content_tool_test {

using namespace testsupport;
using namespace com::tessary::io::tdx;
using bkcontent::AutotileLayout;

namespace {

// A small game: one tileset with a plain and an autotile, one actor type,
// one scene with a colour background, an image layer and a tile layer.
const char* SMALL = R"({
  "scales": ["1x", "2x"],
  "groups": [{"id": 4, "name": "Walls"}],
  "collisions": [[0, 4]],
  "attributes": {"Lives": 3, "Name": "x", "Ratio": 0.5, "Flags": [true, 2], "Nested": {"a": {"b": 1}}},
  "behaviors": [{"id": 7, "name": "Mover", "classname": "scripts.Mover",
                 "attributes": [{"id": 3, "name": "_Speed", "fullname": "Speed", "type": "number", "defaultValue": 2}]}],
  "sprites": [{"id": 2, "name": "Hero", "animations": [
      {"id": 5, "name": "Walk", "frameWidth": 10, "frameHeight": 20, "durations": [100, 100, 105], "across": 2}]}],
  "actorTypes": [{"id": 1, "name": "Hero", "sprite": 2, "groupID": 0,
                  "behaviors": [{"id": 7, "values": {"Speed": 9}}]}],
  "tilesets": [{"id": 3, "name": "Ground", "tileWidth": 16, "tileHeight": 16,
                "tiles": [{"id": 0, "collision": 0}, {"id": 1, "autotile": 0}]}],
  "autotileFormats": [{"id": 0, "name": "Border"}],
  "backgrounds": [{"id": 4, "name": "Sky", "width": 40, "height": 30}],
  "scenes": [{
    "id": 6, "name": "Test", "width": 64, "height": 48, "tileWidth": 16, "tileHeight": 16,
    "background": {"color": "#102030"},
    "layers": [{"id": 0, "name": "Sky", "image": 4},
               {"id": 1, "name": "Main", "order": 5, "tiles": {"legend": {"=": [3, 0], "o": [3, 1]},
                "rows": ["==.o", "....", "ooo="]}}],
    "actors": [{"aid": 9, "type": 1, "x": 10, "y": 20, "layer": 1}],
    "regions": [{"id": 2, "name": "Goal", "x": 5, "y": 6, "box": [30, 40]}]
  }]
})";

// One decoded grid cell. A tileset of -1 marks an empty cell, and index is the number of the
// autotile picture, already turned back into a value of zero or more.
struct Cell {
    int index, tileset, tile;
};

// Decodes a tile-layer file the way the scene loader reads it.
std::map<int, std::pair<int, std::vector<std::vector<Cell>>>> decodeScn(const std::vector<std::uint8_t>& b, int depth,
                                                                          int cols, int rows) {
    // The file starts with one 32-bit length per layer, followed by the layer bodies. A body is an
    // id, an order and then runs of four 16-bit numbers. All reads go through at(), so a file that
    // is too short throws instead of reading past its end.
    std::size_t at = 0;
    auto i32 = [&] {
        // Numbers are stored with the high byte first: 00 00 01 02 reads as 258.
        std::int32_t v = static_cast<std::int32_t>((b.at(at) << 24) | (b.at(at + 1) << 16) | (b.at(at + 2) << 8) | b.at(at + 3));
        at += 4;
        return v;
    };
    auto i16 = [&] {
        // The cast to 16 bits comes before the widening to int, so FF FF reads as -1 and not as
        // 65535. Empty cells and negative indices depend on that sign.
        std::int16_t v = static_cast<std::int16_t>((b.at(at) << 8) | b.at(at + 1));
        at += 2;
        return static_cast<int>(v);
    };
    std::vector<int> lengths;
    // The lengths of all layers stand together at the front, so they must be read before the first
    // body.
    for (int i = 0; i < depth; ++i) lengths.push_back(i32());
    std::map<int, std::pair<int, std::vector<std::vector<Cell>>>> out;
    for (int len : lengths) {
        const int id = i32(), z = i32();
        // Cells that no run reaches keep this value and count as empty.
        std::vector<std::vector<Cell>> grid(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(cols), Cell{0, -1, 0}));
        int col = 0, row = 0;
        // The length covers the 8 bytes of id and order just read, and a run takes 8 bytes. A
        // length of 40 therefore means (40 - 8) / 8 = 4 runs.
        for (int r = 0; r < (len - 8) / 8; ++r) {
            int index = i16();
            const int ts = i16(), tile = i16(), count = i16();
            // Undoes the negative form of an index: -1 becomes 0 and -5 becomes 4.
            if (index < 0) index = -(index + 1);
            for (int k = 0; k < count; ++k) {
                // A run that goes past the last row is dropped here instead of writing outside the
                // grid. Empty cells get index 0 whatever was stored, so they compare alike.
                if (row < rows) grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = {ts == -1 ? 0 : index, ts, tile};
                // Runs carry on over the end of a row. In a grid of 4 columns, a run of 6 starting
                // at column 3 of row 0 fills one cell there, the four cells of row 1 and the first
                // of row 2.
                if (++col == cols) col = 0, ++row;
            }
        }
        out[id] = {z, grid};
    }
    // Every byte must be used up, so a wrong length or leftover data shows here even if the grids
    // look right.
    EXPECT_EQ(at, b.size());
    return out;
}

// Follows one scene from the description to each place it is written: its header in the scene
// list, its own data file, the tile file beside it and the images it needs.
TEST(ContentToolTest, SmallDescriptionReadsBackThroughTheViews) {
    ContentFolder game(SMALL);

    // Every data file opens with the schema's hash.
    for (const char* f : {"assets/data/game.tdx", "assets/data/scenes.tdx", "assets/data/resources.tdx",
                          "assets/data/behaviors.tdx", "assets/data/scene-6.tdx"})
        EXPECT_NO_THROW(game.read(f)) << f;

    auto headers = game.read("assets/data/scenes.tdx");
    auto listView = headers->getRoot().as<tdx::io::TdxList>();
    ASSERT_TRUE(listView);
    // A reference into the object listView holds, so listView must stay alive as long as list is
    // used.
    auto& list = *listView;
    ASSERT_EQ(list.length(), 1);
    auto& h = list.next<scene::TdxSceneHeader>();
    EXPECT_EQ(h.getId(), 6);
    EXPECT_EQ(h.getName(), "Test");

    auto sr = game.read("assets/data/scene-6.tdx");
    auto s = sr->getRoot().as<scene::TdxScene>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getWidth(), 64);
    EXPECT_EQ(s->getTileWidth(), 16);
    // The description names no event behaviour for the scene, and -1 stands for none.
    EXPECT_EQ(s->getEventSnippetID(), -1);
    // Depth counts the one layer with tiles, not the three layers listed below. It is also the
    // number of lengths decodeScn has to read from the tile file.
    EXPECT_EQ(s->getDepth(), 1);

    auto& layers = s->getLayers();
    // Two layers are described. The third is the scene's background colour, which is written as a
    // layer of its own after them.
    ASSERT_EQ(layers.length(), 3);
    auto sky = layers.readObject().as<scene::layers::TdxImageBackground>();
    // The cast is null for another kind of layer, so these assertions check the order of the
    // layers as well as their presence.
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->getResourceID(), 4);
    // Opacity and blend mode are not in the description, so these are the values filled in for an
    // image layer.
    EXPECT_EQ(sky->getOpacity(), 100);
    EXPECT_EQ(sky->getBlendmode(), "normal");
    auto main = layers.readObject().as<scene::layers::TdxInteractiveLayer>();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->getId(), 1);
    EXPECT_EQ(main->getOrder(), 5);
    auto colour = layers.readObject().as<scene::layers::TdxColorBackground>();
    ASSERT_TRUE(colour);
    // The text "#102030" becomes a plain number with no alpha part.
    EXPECT_EQ(colour->getColor(), 0x102030);

    auto& actors = s->getActorInstances();
    ASSERT_EQ(actors.length(), 1);
    auto& a = actors.next<scene::TdxActorInstance>();
    EXPECT_EQ(a.getAid(), 9);
    // Here getId is the id of the actor type, while getAid is the number of this placed actor.
    EXPECT_EQ(a.getId(), 1);
    // Follows the 1 given as the actor's layer, and not the order 5 of that layer.
    EXPECT_EQ(a.getZ(), 1);
    EXPECT_EQ(a.getX(), 10);
    EXPECT_EQ(a.getScaleX(), 1.0);
    EXPECT_FALSE(a.getCustomized());

    auto& regions = s->getRegions();
    ASSERT_EQ(regions.length(), 1);
    auto& r = regions.next<scene::physics::TdxRegion>();
    EXPECT_EQ(r.getId(), 2);
    auto poly = r.getShape().as<shape::TdxPolyRegion>();
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->getWidth(), 30);
    EXPECT_EQ(poly->getHeight(), 40);
    // The region was described as a box of 30 by 40 and is stored as a polygon with its four
    // corners.
    EXPECT_EQ(poly->getPoints().length(), 4);

    // The tile layer: plain tiles and autotiles with their neighbour index.
    auto layersScn = decodeScn(game.bytes("assets/data/scene-6.scn"), 1, 4, 3);
    // The scene is 64 by 48 with tiles of 16, hence the 4 columns and 3 rows passed to decodeScn.
    // The assertion matters because indexing the map with a missing id would add an empty grid,
    // and the cell checks below would read outside it.
    ASSERT_EQ(layersScn.count(1), 1u);
    EXPECT_EQ(layersScn[1].first, 5);
    const auto& g = layersScn[1].second;
    // The rows are "==.o", "....", "ooo=", where "=" is plain tile 0 and "o" is autotile 1. The
    // dot is not in the legend, yet it is accepted and reads back as tileset -1.
    EXPECT_EQ(g[0][0].tileset, 3);
    EXPECT_EQ(g[0][0].tile, 0);
    EXPECT_EQ(g[0][1].tile, 0);
    EXPECT_EQ(g[0][2].tileset, -1);
    EXPECT_EQ(g[1][0].tileset, -1);
    EXPECT_EQ(g[2][3].tile, 0);
    // (0, 3) has the top-right corner: its in-grid neighbours left, bottom
    // left and bottom are other tiles.
    const int lone = AutotileLayout::SIDE_L | AutotileLayout::CORNER_BL | AutotileLayout::SIDE_B;
    // A set bit means that the neighbour on that side is something else. Cells beyond the grid set
    // no bit, so the top and right sides of this corner cell count as continued.
    EXPECT_EQ(g[0][3].index, AutotileLayout::flags()[lone]);
    // (2, 1) sits between two autotiles, with empty cells above.
    const int mid = AutotileLayout::CORNER_TL | AutotileLayout::SIDE_T | AutotileLayout::CORNER_TR;
    // The row below lies outside the grid and the cells left and right are the same autotile,
    // which leaves just the three bits for the empty row above.
    EXPECT_EQ(g[2][1].index, AutotileLayout::flags()[mid]);

    // Images at both scales, the 2x ones twice the size.
    auto sheet1 = fw::BitmapData::fromFile(game.file("assets/graphics/1x/tileset-3.png"));
    auto sheet2 = fw::BitmapData::fromFile(game.file("assets/graphics/2x/tileset-3.png"));
    ASSERT_TRUE(sheet1 && sheet2);
    // Two tiles of 16 pixels side by side. The autotile keeps its place in the shared sheet even
    // though it also has an image of its own.
    EXPECT_EQ(sheet1->get_width(), 32);
    EXPECT_EQ(sheet2->get_width(), 64);
    auto auto1 = fw::BitmapData::fromFile(game.file("assets/graphics/1x/tileset-3-1.png"));
    ASSERT_TRUE(auto1);
    EXPECT_EQ(auto1->get_width(), 16 * AutotileLayout::ACROSS);
    EXPECT_EQ(auto1->get_height(), 16 * AutotileLayout::DOWN);
    // A plain tile gets no separate image, unlike autotile 1 above.
    EXPECT_FALSE(game.exists("assets/graphics/1x/tileset-3-0.png"));
    auto walk = fw::BitmapData::fromFile(game.file("assets/graphics/2x/sprite-2-5.png"));
    ASSERT_TRUE(walk);
    // Three frames laid out two across need two rows. At the 2x scale that gives 10 * 2 * 2 = 40
    // wide and 20 * 2 * 2 = 80 high.
    EXPECT_EQ(walk->get_width(), 40);
    EXPECT_EQ(walk->get_height(), 80);
    EXPECT_TRUE(game.exists("assets/graphics/1x/background-4-0.png"));
    // Neither this font nor the preloader picture below is described, so both have to be supplied
    // by the tool.
    EXPECT_TRUE(game.exists("assets/graphics/default-font.fnt"));
    EXPECT_TRUE(game.exists("config/preloader-bg.png"));
}

// Reads the three files shared by the whole game. Many of the expected values are absent from the
// description, so this test also pins the defaults the tool fills in.
TEST(ContentToolTest, ResourcesGameAndBehavioursReadBack) {
    ContentFolder game(SMALL);

    auto rr = game.read("assets/data/resources.tdx");
    auto resView = rr->getRoot().as<tdx::io::TdxDynamicList>();
    ASSERT_TRUE(resView);
    auto& res = *resView;
    // Gathers the records by id first, so the checks do not depend on the order in which the tool
    // writes them.
    std::map<int, rt::Dynamic> byId;
    for (int i = 0, n = res.length(); i < n; ++i) {
        auto v = res.readObject();
        // Every record can be viewed as a TdxResource, which is enough to get its id. The value
        // itself is kept for a cast to its real kind later.
        byId[v.as<TdxResource>()->getId()] = v;
    }
    ASSERT_EQ(byId.size(), 4u);  // actor type, sprite, tileset, background
    auto tiles = byId[3].as<scene::TdxTileset>();
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->getTileWidth(), 16);
    // Two tiles fit in one row here, although the description gives no number of columns.
    EXPECT_EQ(tiles->getAcross(), 2);
    EXPECT_EQ(tiles->getDown(), 1);
    auto& tileList = tiles->getTiles();
    ASSERT_EQ(tileList.length(), 2);
    auto& plain = tileList.next<scene::TdxTile>();
    EXPECT_EQ(plain.getCollision(), 0);
    // Tile 0 names no autotile format, and -1 stands for none. Zero would not do, since it is the
    // id of a real format.
    EXPECT_EQ(plain.getAutotile(), -1);
    EXPECT_EQ(plain.getDurations().length(), 1);
    auto& autotile = tileList.next<scene::TdxTile>();
    // No collision is given for the autotile, so it reads -1, while the plain tile's shape 0 is a
    // real shape. Solid tiles are therefore those with a value of zero or more.
    EXPECT_EQ(autotile.getCollision(), -1);
    EXPECT_EQ(autotile.getAutotile(), 0);
    EXPECT_EQ(autotile.getFrames(), 1);

    auto sky = byId[4].as<TdxBackground>();
    ASSERT_TRUE(sky);
    // A background described by its size alone reads back with no frames.
    EXPECT_EQ(sky->getNumFrames(), 0);
    EXPECT_EQ(sky->getXParallaxFactor(), 1.0);

    auto hero = byId[1].as<actortype::TdxActorType>();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->getSprite(), 2);
    EXPECT_EQ(hero->getGroupID(), 0);
    EXPECT_EQ(hero->getEventSnippetID(), -1);
    auto& snip = hero->getSnippets();
    ASSERT_EQ(snip.length(), 1);
    auto& attach = snip.next<snippet::TdxSnippet>();
    EXPECT_EQ(attach.getId(), 7);
    EXPECT_TRUE(attach.getEnabled());
    auto& props = attach.getProperties();
    ASSERT_EQ(props.length(), 1);
    auto& p = props.next<snippet::TdxAttribute>();
    EXPECT_EQ(p.getId(), 3);  // named by its full name in the description
    EXPECT_EQ(p.getType(), "number");
    // The actor type's own value 9 takes the place of the default 2 given in the behaviour.
    EXPECT_EQ(p.getValue(), rt::Dynamic(9));

    auto sprite = byId[2].as<actortype::TdxSprite>();
    ASSERT_TRUE(sprite);
    // The sprite does not say which animation is the default. Its single animation, id 5, is
    // chosen.
    EXPECT_EQ(sprite->getDefaultAnimation(), 5);
    auto& anim = sprite->getAnimations().next<actortype::TdxAnimation>();
    // The frame count comes from the three durations. At two across they need two rows, so the
    // width 20 and height 40 below measure the whole sheet, while one frame is 10 by 20.
    EXPECT_EQ(anim.getNumFrames(), 3);
    EXPECT_EQ(anim.getAcross(), 2);
    EXPECT_EQ(anim.getDown(), 2);
    EXPECT_EQ(anim.getWidth(), 20);
    EXPECT_EQ(anim.getHeight(), 40);
    EXPECT_EQ(anim.getShapes().length(), 1);  // a frame box when none is given

    auto gr = game.read("assets/data/game.tdx");
    auto g = gr->getRoot().as<game::TdxGame>();
    ASSERT_TRUE(g);
    // The file holds just the group that was described, with nothing added.
    EXPECT_EQ(g->getGroups().length(), 1);
    EXPECT_EQ(g->getCgroups().length(), 1);
    auto& atlas = g->getAtlases();
    ASSERT_EQ(atlas.length(), 1);  // the default atlas holds everything
    auto& at = atlas.next<game::TdxAtlas>();
    EXPECT_TRUE(at.getAllScenes());
    // The four members are the actor type, the sprite, the tileset and the background, none of
    // which names an atlas.
    EXPECT_EQ(at.getMembers().length(), 4);
    auto& formats = g->getAutotileFormats();
    ASSERT_EQ(formats.length(), 1);
    auto& f = formats.next<game::autotile::TdxAutotileFormat>();
    // One entry for each combination of eight neighbours, 2 to the power of 8.
    EXPECT_EQ(f.getFlags().length(), 256);
    EXPECT_EQ(f.getCorners().length(), static_cast<int>(AutotileLayout::corners().size()));
    // Copied into a map because a description's attributes need not come back in the order they
    // were written.
    std::map<std::string, rt::Dynamic> attrs;
    auto& ga = g->getGameAttributes();
    for (int i = 0, n = ga.length(); i < n; ++i) {
        auto& e = ga.next<snippet::TdxMapElement>();
        attrs[e.getKey()] = e.getValue();
    }
    EXPECT_EQ(attrs["Lives"], rt::Dynamic(3));
    EXPECT_EQ(attrs["Name"], rt::Dynamic("x"));
    EXPECT_EQ(attrs["Ratio"], rt::Dynamic(0.5));
    // Lists and objects are stored differently: a JSON array becomes a dynamic list, and an object
    // becomes a typed list of key and value elements.
    EXPECT_TRUE(attrs["Flags"].as<tdx::io::TdxDynamicList>());
    auto nested = attrs["Nested"].as<tdx::io::TdxList>();
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->type, snippet::TdxMapElement::TDX_MAP_ELEMENT.get());
    // Counts only the key "a" at this level. The object inside it is that element's value.
    EXPECT_EQ(nested->length(), 1);

    auto br = game.read("assets/data/behaviors.tdx");
    auto defsView = br->getRoot().as<tdx::io::TdxList>();
    ASSERT_TRUE(defsView);
    auto& defs = *defsView;
    ASSERT_EQ(defs.length(), 1);
    auto& d = defs.next<snippet::TdxSnippetDef>();
    EXPECT_EQ(d.getId(), 7);
    EXPECT_EQ(d.getClassname(), "scripts.Mover");
    // The behaviour gives no type, so "actor" is the default.
    EXPECT_EQ(d.getType(), "actor");
}

// Checks the table that turns a set of differing neighbours into the number of a tile picture, on
// which the index of every autotile cell rests.
TEST(ContentToolTest, AutotileFlagsNumberCornerSetsByFirstUse) {
    const auto& flags = AutotileLayout::flags();
    const auto& corners = AutotileLayout::corners();
    ASSERT_EQ(flags.size(), 256u);
    EXPECT_EQ(flags[0], 0);
    // Holds the lowest number not seen so far. The sequence 0, 1, 0, 2 passes, while 0, 2 fails at
    // the 2, because 1 was skipped.
    int next = 0;
    for (int f : flags) {
        ASSERT_LE(f, next);  // a new set always takes the next number
        if (f == next) ++next;
    }
    // Each corner set must be used by some neighbour combination, and no number may point past the
    // list.
    EXPECT_EQ(next, static_cast<int>(corners.size()));
    // The well-known 47 distinct tiles of an eight-neighbour autotile.
    EXPECT_EQ(corners.size(), 47u);
    // A lone tile shows the island; a corner bit alone changes nothing when
    // its sides already break.
    const auto island = corners[static_cast<std::size_t>(flags[255])];
    // With all eight neighbours different, the first and last quarters come from points (0, 0) and
    // (1, 1).
    EXPECT_EQ(island[0], (AutotileLayout::Point{0, 0}));
    EXPECT_EQ(island[3], (AutotileLayout::Point{1, 1}));
    // With the top and left sides still set, clearing the bit of the corner between them selects
    // the same picture. This is how 256 combinations come down to far fewer tiles.
    EXPECT_EQ(flags[255], flags[255 & ~AutotileLayout::CORNER_TL]);
}

// Covers the checks made on a single description. Each case holds one small game with a fault, and
// the start of the message must lead to the field that has it.
TEST(ContentToolTest, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* description;
        const char* expected;
    };
    // The texts are searched for, so some stop early on purpose. The actor type with "sprtie" and
    // no sprite has two faults, and its case pins only the record. The image limit of 67108864
    // pixels equals 8192 * 8192: the sprite case asks for 9000 * 9000 = 81000000, and the
    // background case for 10000000000, which no longer fits in 32 bits.
    const Case cases[] = {
        {R"({"scenes": [{"id": 0, "width": 32, "height": 32, "layers": [{"id": 0}],
             "actors": [{"type": 99, "layer": 0}]}]})",
         "test.json: scenes[0].actors[0].type: no actor type with id 99"},
        {R"({"actorTypes": [{"id": 1, "name": "A", "sprtie": 2}]})", "test.json: actorTypes[0]"},
        {R"({"sprites": [{"id": 2, "name": "S", "animations": [{"id": 0, "frameWidth": 8, "frameHeight": 8}]}],
             "actorTypes": [{"id": 1, "sprite": 2, "sprtie": 2}]})",
         "test.json: actorTypes[0].sprtie: unknown field of TdxActorType"},
        {R"({"sprites": [{"id": 2, "name": "S", "animations": [{"id": 0, "frameWidth": 8, "frameHeight": 8}]}],
             "actorTypes": [{"id": 1, "sprite": 3}]})",
         "test.json: actorTypes[0].sprite: no sprite with id 3"},
        {R"({"scenez": []})", "test.json: scenez: unknown field"},
        {R"({"scenes": [{"id": 0, "width": 32, "height": 32, "layers": [{"id": 0, "image": 5}]}]})",
         "test.json: scenes[0].layers[0].image: no background with id 5"},
        {R"({"tilesets": [{"id": 3, "tiles": [{"id": 0}]}], "scenes": [{"id": 0, "width": 32, "height": 32,
             "layers": [{"id": 0, "tiles": {"legend": {"#": [3, 4]}, "rows": ["#"]}}]}]})",
         "test.json: scenes[0].layers[0].tiles.legend.#.1: tileset 3 has no tile 4"},
        {R"({"tilesets": [{"id": 3, "tiles": [{"id": 0}]}], "scenes": [{"id": 0, "width": 32, "height": 32,
             "layers": [{"id": 0, "tiles": {"legend": {"#": [3, 0]}, "rows": ["#x"]}}]}]})",
         "test.json: scenes[0].layers[0].tiles.rows[0]: character 'x' is not in the legend"},
        {R"({"behaviors": [{"id": 1, "attributes": [{"id": 1, "name": "_A"}]}],
             "scenes": [{"id": 0, "width": 32, "height": 32, "behaviors": [{"id": 1, "values": {"B": 1}}]}]})",
         "test.json: scenes[0].behaviors[0].values.B: behaviour 1 has no attribute B"},
        {R"({"scenes": [{"id": 0, "width": 32, "height": 32, "eventSnippetID": 4}]})",
         "test.json: scenes[0].eventSnippetID: no behaviour with id 4"},
        {R"({"config": {"initSceneID": 3}, "scenes": [{"id": 0, "width": 32, "height": 32}]})",
         "test.json: config.initSceneID: no scene with id 3"},
        {R"({"atlases": [{"id": 1, "name": "A"}], "backgrounds": [{"id": 4, "atlasID": 2}]})",
         "test.json: backgrounds[0].atlasID: no atlas with id 2"},
        {R"({"tilesets": [{"id": 3, "tiles": [{"id": 0, "collision": 5}]}]})",
         "test.json: tilesets[0].tiles[0].collision: no collision shape with id 5"},
        {R"({"scenes": [{"id": 0, "width": 32, "height": 32, "layers": [{"id": 0}],
             "actors": [{"aid": 1, "type": 1, "layer": 0}], "joints": [{"kind": "stick", "id": 0, "actor1": 1, "actor2": -1}]}],
             "sprites": [{"id": 2, "animations": [{"id": 0, "frameWidth": 8, "frameHeight": 8}]}],
             "actorTypes": [{"id": 1, "sprite": 2}]})",
         "test.json: scenes[0].joints[0].actor2: no placed actor with element id -1"},
        {R"({"actorTypes": [{"id": 1, "sprite": 1}], "sprites": [{"id": 1, "animations": [{"id": 0, "frameWidth": 8, "frameHeight": 8}]}]})",
         "test.json: sprites[0].id: resource id 1 is used twice"},
        {R"({"backgrounds": [{"id": 4, "name": "Hills", "width": 100000, "height": 100000}]})",
         "test.json: backgrounds[0].width: background \"Hills\": 100000 \u00d7 100000 is larger than the 67108864 pixels an image may have"},
        {R"({"sprites": [{"id": 2, "name": "S", "animations": [{"id": 0, "frameWidth": 9000, "frameHeight": 9000}]}]})",
         "test.json: sprites[0].animations[0].frameWidth: animation: 9000 \u00d7 9000 is larger than"},
        {R"({"sprites": [{"id": 2, "animations": [{"id": 0, "frameWidth": 8, "frameHeight": 8,
             "picture": {"figure": "person", "facing": "up"}}]}]})",
         "test.json: sprites[0].animations[0].picture.facing: expected \"left\" or \"right\""},
        {R"({"sprites": [{"id": 2, "animations": [{"id": 0, "frameWidth": 8, "frameHeight": 8,
             "picture": {"figure": "box", "label": 3}}]}]})",
         "test.json: sprites[0].animations[0].picture.label: expected a text"},
        {R"({"configVariants": []})", "test.json: configVariants: expected an object of variant name to settings"},
        {R"({"configVariants": {"../up": {}}})", "variant names are letters, digits, '-' and '_'"},
        {R"({"configVariants": {"fast": 3}})", "test.json: configVariants.fast: expected an object of settings"},
        {R"({"configVariants": {"other": {"initSceneID": 4}}, "scenes": [{"id": 0, "width": 32, "height": 32}]})",
         "test.json: configVariants.other.initSceneID: no scene with id 4"},
    };
    for (const auto& c : cases) {
        ScratchFolder out("content-fault");
        try {
            // The description is passed as text, so no test.json exists on disk. The name serves
            // to begin each message.
            bkcontent::ContentTool::buildText(c.description, "test.json", out.path(), out.path(), {false});
            ADD_FAILURE() << "no error for " << c.description;
        } catch (const bkcontent::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// A person's frames, facing right and left: the left picture is the right
// one mirrored in its frame, and each frame differs from the next.
TEST(ContentToolTest, PersonFiguresFaceTheirWayAndMoveFromFrameToFrame) {
    // A pose and the number of frames drawn for it. The position in the table below also decides
    // the animation ids.
    struct Pose {
        const char* pose;
        int frames;
    };
    const Pose poses[] = {{"stand", 2}, {"walk", 4}, {"jump", 2}};
    // These repeat the 24 and 40 written into the JSON text below, so the two places must change
    // together.
    constexpr int FW = 24, FH = 40;
    std::string anims;
    // Ids run on over both loops, right before left, so pose k gets 2k and 2k + 1: "walk", at
    // position 1, has animations 2 and 3. The later file names are worked out from this rule.
    int id = 0;
    for (const auto& p : poses)
        for (const char* facing : {"right", "left"}) {
            // The first animation has id 0, so the test on id leaves out the comma in front of it.
            if (id) anims += ",";
            anims += "{\"id\": " + std::to_string(id++) + ", \"frameWidth\": 24, \"frameHeight\": 40, \"frames\": " +
                     std::to_string(p.frames) + ", \"picture\": {\"figure\": \"person\", \"pose\": \"" + p.pose +
                     "\", \"facing\": \"" + facing + "\"}}";
        }
    ContentFolder game(R"({"sprites": [{"id": 2, "animations": [)" + anims + "]}]}");
    for (int scale : {1, 2}) {
        for (std::size_t k = 0; k < std::size(poses); ++k) {
            SCOPED_TRACE(testing::Message() << poses[k].pose << " at scale " << scale);
            const std::string dir = "assets/graphics/" + std::to_string(scale) + "x/sprite-2-";
            auto right = fw::BitmapData::fromFile(game.file(dir + std::to_string(2 * k) + ".png"));
            auto left = fw::BitmapData::fromFile(game.file(dir + std::to_string(2 * k + 1) + ".png"));
            ASSERT_TRUE(right && left);
            const int w = FW * scale, h = FH * scale;
            // All frames must lie in one row, since the loops below find a frame by moving f * w
            // pixels to the right.
            ASSERT_EQ(right->get_width(), w * poses[k].frames);
            int mirrored = 0, same = 0;
            for (int f = 0; f < poses[k].frames; ++f)
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // Mirroring is done inside each frame and not over the whole sheet. At a
                        // width of 24, the first pixel of frame 1 is at column 24 and is compared
                        // with column 47 of the left picture.
                        const std::uint32_t r = right->getPixel32(f * w + x, y);
                        mirrored += r != left->getPixel32(f * w + w - 1 - x, y);
                        same += r == left->getPixel32(f * w + x, y);
                    }
            EXPECT_EQ(mirrored, 0) << "left is not right mirrored";
            // A figure that is the same on both sides would pass the mirror check without facing
            // anywhere, so at least one pixel has to differ.
            EXPECT_LT(same, w * h * poses[k].frames) << "the figure looks the same both ways";
            // Stops one frame early, so the last frame is not compared with the first one it
            // returns to.
            for (int f = 0; f + 1 < poses[k].frames; ++f) {
                int changed = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) changed += right->getPixel32(f * w + x, y) != right->getPixel32((f + 1) * w + x, y);
                EXPECT_GT(changed, 0) << "frame " << f << " and the next look alike";
            }
        }
    }
}

// A label tells boxes of one colour apart: "1" and "2" differ from each
// other and from the bare box, ink stands out from light and dark bodies,
// and a label too long for its frame is left out rather than cut.
TEST(ContentToolTest, LabelsAreDrawnOverFiguresWhereTheyFit) {
    // One box to draw. Pictures are compared in pairs of equal width, so that a difference comes
    // from the label and not from the size.
    struct Look {
        const char* color;
        const char* label;  // nullptr: none
        int width;
    };
    // The doubled backslash leaves \n for the JSON parser, which turns it into a line break and
    // gives a label of two lines. The last two entries are the narrow box without a label and with
    // one that cannot fit.
    const Look looks[] = {{"#3050a0", nullptr, 32}, {"#3050a0", "1", 32}, {"#3050a0", "2", 32}, {"#3050a0", "Pause\\n2", 32},
                          {"#f0f0a0", "1", 32}, {"#3050a0", nullptr, 8}, {"#3050a0", "Too long", 8}};
    std::string anims;
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        if (i) anims += ",";
        // The position in the table becomes the animation id, and later the number in the image's
        // file name. A null label leaves the field out altogether, which is not the same as giving
        // an empty text.
        anims += "{\"id\": " + std::to_string(i) + ", \"frameWidth\": " + std::to_string(looks[i].width) +
                 ", \"frameHeight\": 16, \"picture\": {\"figure\": \"box\", \"color\": \"" + looks[i].color + "\"" +
                 (looks[i].label ? std::string(", \"label\": \"") + looks[i].label + "\"" : std::string()) + "}}";
    }
    ContentFolder game(R"({"sprites": [{"id": 2, "animations": [)" + anims + "]}]}");
    std::vector<std::vector<std::uint32_t>> pixels;
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        auto b = fw::BitmapData::fromFile(game.file("assets/graphics/2x/sprite-2-" + std::to_string(i) + ".png"));
        ASSERT_TRUE(b);
        // Flattens the picture row by row into a vector, so whole images can be compared with ==
        // and counted by colour.
        std::vector<std::uint32_t> p;
        for (int y = 0; y < b->get_height(); ++y)
            for (int x = 0; x < b->get_width(); ++x) p.push_back(b->getPixel32(x, y));
        pixels.push_back(std::move(p));
    }
    EXPECT_NE(pixels[1], pixels[0]);
    EXPECT_NE(pixels[2], pixels[1]);
    // The label of two lines also contains a "2", so this shows that the first line is drawn as
    // well.
    EXPECT_NE(pixels[3], pixels[2]);
    // Dark ink on the light body, white on the dark one.
    auto count = [](const std::vector<std::uint32_t>& p, std::uint32_t argb) { return std::count(p.begin(), p.end(), argb); };
    // Ink is looked for by its exact colour, opaque white or 0xFF101010, so changing either ink in
    // the drawing code means changing it here.
    EXPECT_GT(count(pixels[1], 0xFFFFFFFFu), 0);
    EXPECT_EQ(count(pixels[4], 0xFFFFFFFFu), 0);
    EXPECT_GT(count(pixels[4], 0xFF101010u), 0);
    // The narrow box with a label must match the bare one pixel for pixel, so not even part of a
    // letter may remain.
    EXPECT_EQ(pixels[6], pixels[5]);
}

// Two builds of one description write the same bytes, sounds included
// (the encoder numbers its streams at random unless told otherwise).
TEST(ContentToolTest, TwoBuildsWriteTheSameBytes) {
    // Making the sound files needs an outside program, so the test is skipped without it instead
    // of failing.
    if (!OggFiles::available()) GTEST_SKIP() << "sox is not installed";
    // The two sounds take different routes: the short one ends up among the effects, and the one
    // marked as a stream among the music.
    const char* description = R"({
      "sprites": [{"id": 2, "animations": [{"id": 0, "frameWidth": 16, "frameHeight": 24, "frames": 4,
                    "picture": {"figure": "person", "pose": "walk"}}]}],
      "sounds": [{"id": 3, "tone": {"wave": "square", "frequency": 440, "seconds": 0.1}},
                 {"id": 4, "stream": true, "loop": true, "tone": {"wave": "triangle", "frequency": 220, "seconds": 1}}],
      "scenes": [{"id": 0, "width": 64, "height": 64}]})";
    auto contents = [](const std::string& folder) {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            // Keys are paths relative to the built folder. Full paths would differ between the two
            // builds and nothing would match.
            out[std::filesystem::relative(e.path(), folder).string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    };
    ContentFolder first(description, true), second(description, true);
    const auto a = contents(first.path()), b = contents(second.path());
    // Without these two checks, builds that wrote no sound at all would agree with each other and
    // the test would prove nothing about the encoder.
    ASSERT_TRUE(a.count("assets/sfx/sound-3.ogg"));
    ASSERT_TRUE(a.count("assets/music/sound-4.ogg"));
    // With equal sizes, finding every name of a in b is enough to show that both hold the same
    // files.
    ASSERT_EQ(a.size(), b.size());
    // The count comes first, because at() would throw on a file missing from b and hide the
    // remaining names.
    for (const auto& [name, bytes] : a) EXPECT_TRUE(b.count(name) && b.at(name) == bytes) << name << " differs";
}

// A variant is written as a complete configuration: the main settings with the variant's own put
// over them.
TEST(ContentToolTest, ConfigVariantsReplaceOnlyTheirSettings) {
    ContentFolder game(R"({"config": {"physicsMode": "SIMPLE_PHYSICS", "stageWidth": 640, "keys": {"Up": ["UP"]}},
      "configVariants": {"normal-physics": {"physicsMode": "NORMAL_PHYSICS"}, "wide_2": {"stageWidth": 1280}},
      "scenes": [{"id": 3, "width": 32, "height": 32}]})");
    auto load = [&](const std::string& name) {
        std::ifstream in(game.file("config/" + name));
        // A missing or broken file makes the parser throw, which fails the test.
        return nlohmann::json::parse(in);
    };
    const auto main = load("game-config.json");
    EXPECT_EQ(main.at("physicsMode"), "SIMPLE_PHYSICS");
    // Both entries must have the same tuple type for the loop's list to form. Wrapping the text
    // and the number as JSON values gives them that.
    for (const auto& [file, key, value] : {std::tuple{"game-config-normal-physics.json", "physicsMode", nlohmann::json("NORMAL_PHYSICS")},
                                           std::tuple{"game-config-wide_2.json", "stageWidth", nlohmann::json(1280)}}) {
        SCOPED_TRACE(file);
        auto variant = load(file);
        EXPECT_EQ(variant.at(key), value);
        // Everything else as in the main file, the tool's own defaults too.
        variant[key] = main.at(key);
        // After the main value has been put back, the two must be equal as a whole. For wide_2 the
        // 1280 becomes 640 again, and any other setting that changed or went missing would show.
        EXPECT_EQ(variant, main);
    }
    // The configuration names no start scene, so the id of the only scene, 3, is filled in.
    EXPECT_EQ(main.at("initSceneID"), 3);
}

// Resolved through symbolic links: a scene file that leads out of the
// description's folder is refused, one that stays inside is read.
TEST(ContentToolTest, SceneFilesAreReadOnlyFromInsideTheDescriptionsFolder) {
    ScratchFolder outside("content-outside");
    // A perfectly good scene, so that a refusal can come only from where the file lies and not
    // from what it contains.
    outside.write("secret.json", R"({"id": 0, "width": 32, "height": 32})");
    ScratchFolder src("content-src");
    src.write("scenes/real.json", R"({"id": 1, "width": 32, "height": 32})");
    // The link itself is inside the folder and its path looks harmless. Only following it shows
    // that it leads out.
    std::filesystem::create_symlink(outside.file("secret.json"), src.file("scenes/out.json"));
    // Here a folder in the middle of the path is the link, so checking just the last part of a
    // path would not be enough.
    std::filesystem::create_symlink(outside.path(), src.file("elsewhere"));
    // A link whose target stays inside, to show that links as such are allowed.
    std::filesystem::create_symlink(src.file("scenes/real.json"), src.file("scenes/in.json"));
    for (const char* rel : {"scenes/out.json", "elsewhere/secret.json"}) {
        src.write("game.json", std::string(R"({"scenes": [")") + rel + "\"]}");
        ScratchFolder out("content-out");
        try {
            bkcontent::ContentTool::buildFile(src.file("game.json"), out.path(), {false});
            ADD_FAILURE() << "read " << rel;
        } catch (const bkcontent::ContentError& e) {
            // The message repeats the path as the description wrote it, not the place it leads to.
            EXPECT_NE(std::string(e.what()).find("scene files lie inside the description's folder: " + std::string(rel)), std::string::npos)
                << e.what();
        }
    }
    // Replaces the main file left by the loop, so this build reads only the link that stays
    // inside.
    src.write("game.json", R"({"scenes": ["scenes/in.json"]})");
    ScratchFolder out("content-out");
    EXPECT_NO_THROW(bkcontent::ContentTool::buildFile(src.file("game.json"), out.path(), {false}));
}

// Checks the parts of the error separately, as its file and its place, and not through the message
// text.
TEST(ContentToolTest, SceneFilesNameThemselvesInFaults) {
    ScratchFolder src("content-src");
    src.write("game.json", R"({"scenes": ["scenes/one.json"]})");
    src.write("scenes/one.json", R"({"id": 0, "width": 32, "height": 32, "gravityZ": 1})");
    ScratchFolder out("content-out");
    try {
        bkcontent::ContentTool::buildFile(src.file("game.json"), out.path(), {false});
        ADD_FAILURE() << "no error";
    } catch (const bkcontent::ContentError& e) {
        EXPECT_EQ(e.file(), src.file("scenes/one.json"));
        // The place is counted from the top of the scene's own file, so it reads "gravityZ" with
        // no "scenes[0]." in front.
        EXPECT_EQ(e.where(), "gravityZ");
    }
}

#ifdef BK_SOURCE_DIR
// Builds the description kept in the source tree, which is why it is compiled only when that
// folder is known. It then checks that the data files, the manifest and the configuration agree
// with one another.
TEST(ContentToolTest, SampleGameBuildsAndEveryFileIsListed) {
    if (!OggFiles::available()) GTEST_SKIP() << "sox is not installed";
    ScratchFolder out("sample");
    bkcontent::ContentTool::buildFile(std::string(BK_SOURCE_DIR) + "/content/game.json", out.path());

    auto read = [&](const std::string& rel) {
        auto r = std::make_shared<tdx::io::TdxReader>(Typedefs::get(), false, true);
        std::ifstream in(out.file(rel), std::ios::binary);
        // The extra brackets around the first iterator are needed. Without them C++ reads the line
        // as the declaration of a function named b.
        std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        r->readData(tdx::io::ByteBuffer::make(b, rel));
        return r;
    };
    auto headers = read("assets/data/scenes.tdx");
    auto listView = headers->getRoot().as<tdx::io::TdxList>();
    ASSERT_TRUE(listView);
    auto& list = *listView;
    ASSERT_GE(list.length(), 2);
    for (int i = 0, n = list.length(); i < n; ++i) {
        // The ids in the header list decide which files are opened, so a header without its scene
        // data or its tile file is caught here.
        const int id = list.next<scene::TdxSceneHeader>().getId();
        auto s = read("assets/data/scene-" + std::to_string(id) + ".tdx");
        EXPECT_TRUE(s->getRoot().as<scene::TdxScene>()) << id;
        EXPECT_TRUE(std::filesystem::exists(out.file("assets/data/scene-" + std::to_string(id) + ".scn")));
    }
    for (const char* f : {"assets/data/game.tdx", "assets/data/resources.tdx", "assets/data/behaviors.tdx"})
        EXPECT_NO_THROW(read(f)) << f;

    // The manifest lists every asset file, in the format the framework reads.
    const auto manifest = fw::AssetManifest::load(out.file("manifest/default.json"));
    std::set<std::string> listed;
    // Manifest ids are paths that start with "assets/", so they can be compared with file paths
    // taken relative to the output folder.
    for (const auto& e : manifest.assets) listed.insert(e.id);
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(out.file("assets"))) {
        if (!e.is_regular_file()) continue;
        ++files;
        EXPECT_TRUE(listed.count(std::filesystem::relative(e.path(), out.path()).string())) << e.path();
    }
    // Each file on disk was found in the list above. Equal counts then mean that the list names no
    // file that is missing.
    EXPECT_EQ(static_cast<int>(listed.size()), files);
    EXPECT_TRUE(listed.count("assets/sfx/sound-40.ogg"));
    EXPECT_TRUE(listed.count("assets/music/sound-42.ogg"));
    EXPECT_TRUE(listed.count("assets/graphics/2x/font-30.fnt"));

    std::ifstream cfg(out.file("config/game-config.json"));
    const auto config = nlohmann::json::parse(cfg);
    EXPECT_EQ(config.at("initSceneID"), 0);
    EXPECT_EQ(config.at("scales"), nlohmann::json::array({"1x", "2x"}));
    EXPECT_TRUE(std::filesystem::exists(out.file("config/preloadPaths.txt")));
    EXPECT_TRUE(fw::BitmapData::fromFile(out.file("config/preloader-bg.png")));

    // The game's controls, and a second configuration for rigid bodies.
    std::set<std::string> controls;
    // Only the names of the controls are compared, so the sample may assign other keys to them
    // freely, while adding or renaming a control means changing this test.
    for (const auto& [name, keys] : config.at("keys").items()) controls.insert(name);
    EXPECT_EQ(controls, (std::set<std::string>{"Down", "Enter", "Esc", "Left", "Right", "Space", "Up"}));
    EXPECT_EQ(config.at("physicsMode"), "SIMPLE_PHYSICS");
    std::ifstream normalIn(out.file("config/game-config-normal-physics.json"));
    const auto normal = nlohmann::json::parse(normalIn);
    EXPECT_EQ(normal.at("physicsMode"), "NORMAL_PHYSICS");
    // The variant changes the kind of physics but must keep the controls of the main
    // configuration.
    EXPECT_EQ(normal.at("keys"), config.at("keys"));
}

// The sample player shows Stand, Walk and Jump facing both ways, a few
// frames each, and every animation has the same frame size and the same
// box, so switching animation never has to rebuild its body.
TEST(ContentToolTest, SamplePlayerKeepsOneBoxThroughEveryAnimation) {
    // The id of the player's sprite in the sample description. The two must be kept in step, or
    // the search below finds nothing.
    constexpr int PLAYER_SPRITE = 11;
    auto game = ContentFolder::sampleGame();
    auto rr = game->read("assets/data/resources.tdx");
    auto resources = rr->getRoot().as<tdx::io::TdxDynamicList>();
    ASSERT_TRUE(resources);
    std::shared_ptr<actortype::TdxSprite> player;
    // Stops as soon as the player is found. The length is taken once, before any record is read.
    for (int i = 0, n = resources->length(); i < n && !player; ++i) {
        // Records of other kinds give null and are passed over, but each has still been read,
        // which moves the list on to the next one.
        auto sprite = resources->readObject().as<actortype::TdxSprite>();
        if (sprite && sprite->getId() == PLAYER_SPRITE) player = sprite;
    }
    ASSERT_TRUE(player);
    std::set<std::string> names;
    // The box of the first animation, against which the later ones are measured.
    std::vector<std::pair<double, double>> firstBox;
    auto& anims = player->getAnimations();
    for (int i = 0, n = anims.length(); i < n; ++i) {
        auto& a = anims.next<actortype::TdxAnimation>();
        SCOPED_TRACE(a.getName());
        names.insert(a.getName());
        EXPECT_GE(a.getNumFrames(), 2);
        // The stored width is that of the whole sheet, so dividing by the number of columns gives
        // the width of one frame.
        EXPECT_EQ(a.getWidth() / a.getAcross(), 24);
        EXPECT_EQ(a.getHeight() / a.getDown(), 40);
        auto& shapes = a.getShapes();
        ASSERT_EQ(shapes.length(), 1);
        auto poly = shapes.next<actortype::TdxAnimShape>().getShape().as<shape::TdxPolygon>();
        ASSERT_TRUE(poly);
        std::vector<std::pair<double, double>> box;
        auto& points = poly->getPoints();
        for (int q = 0, np = points.length(); q < np; ++q) {
            auto& p = points.next<shape::TdxPoint>();
            // Points are kept in stored order, so two equal boxes that start at different corners
            // would count as different.
            box.emplace_back(p.getX(), p.getY());
        }
        // Being empty means that no animation has been seen yet. The first box is then compared
        // with itself and passes.
        if (firstBox.empty()) firstBox = box;
        EXPECT_EQ(box, firstBox);
    }
    // The exact set of names also proves that the loop ran, since a sprite without animations
    // would reach this line with nothing checked.
    EXPECT_EQ(names, (std::set<std::string>{"Stand Right", "Stand Left", "Walk Right", "Walk Left", "Jump Right", "Jump Left"}));
}

// In normal physics the outlines are the floor, so every sample scene's
// outlines cover its solid tiles and nothing else (tested at cell centres).
TEST(ContentToolTest, SampleOutlinesCoverExactlyTheSolidTiles) {
    // Builds two pictures of each scene, one from its outlines and one from its tile file, and
    // compares them cell by cell.
    auto game = ContentFolder::sampleGame();
    std::set<std::pair<int, int>> solid;  // tileset, tile
    auto rr = game->read("assets/data/resources.tdx");
    auto resources = rr->getRoot().as<tdx::io::TdxDynamicList>();
    ASSERT_TRUE(resources);
    for (int i = 0, n = resources->length(); i < n; ++i) {
        auto tileset = resources->readObject().as<scene::TdxTileset>();
        if (!tileset) continue;
        auto& tiles = tileset->getTiles();
        // The position in the list is used as the tile number, so the check expects the tiles of a
        // tileset to be listed in the order of their ids, starting at 0.
        for (int t = 0, m = tiles.length(); t < m; ++t)
            if (tiles.next<scene::TdxTile>().getCollision() >= 0) solid.insert({tileset->getId(), t});
    }
    // With no solid tiles at all, the comparison below would only prove that the outlines are
    // empty as well.
    ASSERT_FALSE(solid.empty());

    auto headers = game->read("assets/data/scenes.tdx");
    auto list = headers->getRoot().as<tdx::io::TdxList>();
    ASSERT_TRUE(list);
    for (int i = 0, count = list->length(); i < count; ++i) {
        const int id = list->next<scene::TdxSceneHeader>().getId();
        SCOPED_TRACE(testing::Message() << "scene " << id);
        auto sr = game->read("assets/data/scene-" + std::to_string(id) + ".tdx");
        auto s = sr->getRoot().as<scene::TdxScene>();
        ASSERT_TRUE(s);
        const int tw = s->getTileWidth(), th = s->getTileHeight();
        // The tile file does not store the number of columns. If it were worked out differently
        // from the way the file was written, decodeScn would wrap its runs in the wrong places.
        const int cols = s->getWidth() / tw, rows = s->getHeight() / th;
        std::vector<std::vector<std::pair<double, double>>> outlines;
        auto& wires = s->getTerrain();
        for (int k = 0, m = wires.length(); k < m; ++k) {
            auto& w = wires.next<shape::TdxWireframe>();
            const double ox = w.getPosition().getX(), oy = w.getPosition().getY();
            auto& points = w.getPoints();
            // A new outline must be added before its points are read, because the loop below fills
            // the last one.
            outlines.emplace_back();
            for (int q = 0, np = points.length(); q < np; ++q) {
                auto& p = points.next<shape::TdxPoint>();
                // Points are stored relative to the position of their wireframe, while cells are
                // tested in scene coordinates.
                outlines.back().emplace_back(ox + p.getX(), oy + p.getY());
            }
        }
        ASSERT_FALSE(outlines.empty());
        // Counts how many edges lie to the right of the point, where an odd number means inside.
        // Each outline is judged alone and one hit is enough, so an outline within another adds to
        // the covered area and does not cut a hole.
        auto inside = [&](double x, double y) {
            for (const auto& poly : outlines) {
                bool in = false;
                // Here b trails a by one point and starts at the last, which closes the outline.
                // An edge counts only if its ends lie on different sides of y, so the division
                // cannot be by zero. For a square from 0 to 32 and the point (16, 16), the left
                // edge fails 16 < 0 and the right one passes 16 < 32: one crossing, so inside.
                for (std::size_t a = 0, b = poly.size() - 1; a < poly.size(); b = a++)
                    if ((poly[a].second > y) != (poly[b].second > y) &&
                        x < poly[b].first + (poly[a].first - poly[b].first) * (y - poly[b].second) / (poly[a].second - poly[b].second))
                        in = !in;
                if (in) return true;
            }
            return false;
        };
        // One grid for all tile layers together: a cell is solid as soon as any layer has a solid
        // tile there.
        std::vector<std::vector<bool>> cells(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(cols)));
        for (const auto& [layer, grid] : decodeScn(game->bytes("assets/data/scene-" + std::to_string(id) + ".scn"), s->getDepth(), cols, rows))
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const Cell& cell = grid.second[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                    // The value is only ever set to true, so an empty cell in a later layer cannot
                    // undo a solid one. Empty cells carry tileset -1 and match nothing in the set.
                    if (solid.count({cell.tileset, cell.tile})) cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
                }
        int wrong = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const bool want = cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                // The centre keeps clear of the outline's edges, where inside and outside would be
                // a matter of rounding. With tiles of 16, column 2 of row 1 is tested at (40, 24).
                // Every wrong cell is counted, but only the first five are printed, so a shifted
                // outline does not flood the output.
                if (inside(c * tw + tw / 2.0, r * th + th / 2.0) != want && ++wrong <= 5)
                    ADD_FAILURE() << "cell " << c << "," << r << (want ? " is solid and outside" : " is open and inside");
            }
        // Gives the full number of wrong cells, including those not printed.
        EXPECT_EQ(wrong, 0);
    }
}
#endif

}  // namespace

}  // namespace content_tool_test
