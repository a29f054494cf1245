// Resource records written with the TDX writer and read back into models:
// tilesets, sprites with animations and shapes, actor types, backgrounds,
// sounds and fonts.

#include "com/tessary/io/ActorTypeReader.h"
#include "com/tessary/io/BackgroundReader.h"
#include "com/tessary/io/FontReader.h"
#include "com/tessary/io/SoundReader.h"
#include "com/tessary/io/SpriteReader.h"
#include "com/tessary/io/TilesetReader.h"
#include "com/tessary/io/tdx/TdxBackground.h"
#include "com/tessary/io/tdx/TdxFont.h"
#include "com/tessary/io/tdx/TdxMusic.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/io/tdx/actortype/TdxAnimShape.h"
#include "com/tessary/io/tdx/actortype/TdxAnimation.h"
#include "com/tessary/io/tdx/actortype/TdxSprite.h"
#include "com/tessary/io/tdx/scene/TdxTile.h"
#include "com/tessary/io/tdx/scene/TdxTileset.h"
#include "com/tessary/io/tdx/shape/TdxCircle.h"
#include "com/tessary/io/tdx/shape/TdxPoint.h"
#include "com/tessary/io/tdx/shape/TdxPolygon.h"
#include "com/tessary/io/tdx/snippet/TdxSnippet.h"
#include "com/tessary/behavior/BehaviorInstance.h"
#include "com/tessary/models/Font.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/background/ScrollingBackground.h"
#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Corners.h"
#include "com/tessary/models/scene/Tile.h"
#include "com/tessary/models/scene/Tileset.h"
#include "runtime/Map.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxReader.h"
#include "tdxwriter/TdxWriter.h"

#include <gtest/gtest.h>

namespace resource_readers_test {

namespace {

using namespace com::tessary;
using namespace com::tessary::io::tdx;
using namespace com::tessary::io::tdx::actortype;
using com::tessary::io::tdx::scene::TdxTile;
using com::tessary::io::tdx::scene::TdxTileset;
using com::tessary::io::tdx::shape::TdxCircle;
using com::tessary::io::tdx::shape::TdxPoint;
using com::tessary::io::tdx::shape::TdxPolygon;
using com::tessary::io::tdx::snippet::TdxSnippet;

// Each test fills a record on the writer, passes it through readBack, and gives the resulting view
// to one of the resource readers. The game model and the list of all animations are static, so
// they have to be set up and reset around each test.
class ResourceReaders : public ::testing::Test {
protected:
    // Tests that write more than one record call this again in between, so each record gets a
    // fresh writer and an empty game model.
    void SetUp() override {
        models::GameModel::instance = std::make_shared<models::GameModel>();
        w = tdxwriter::TdxWriter::create(Typedefs::get());
    }
    // Without this reset, animations registered by one test would still be counted in the next,
    // and the sprite test expects an exact number.
    void TearDown() override {
        models::GameModel::resetStatics();
        models::actor::Animation::resetStatics();
    }

    // The record written as the file's root, read back through a reader.
    template <class View>
    std::shared_ptr<View> readBack(const std::shared_ptr<View>& written) {
        w->setRoot(rt::Dynamic(std::static_pointer_cast<rt::Object>(written)));
        reader = std::make_shared<tdx::io::TdxReader>(Typedefs::get(), false, false);
        reader->readData(w->finishBuffer("fixture.tdx"));
        // The cast checks that the root came back as the same record type that was written. The
        // reader stays in the fixture while the test uses the view.
        auto v = reader->getRoot().as<View>();
        EXPECT_TRUE(v);
        return v;
    }
    // The list must already be allocated by the caller, with as many places as there are values
    // here.
    void ints(tdx::io::TdxIntList& list, std::initializer_list<int> values) {
        for (int v : values) list.writeInt(v);
    }
    // An animation shape holding a polygon of the points.
    void polygonShape(TdxAnimShape& s, int id, std::vector<std::pair<double, double>> pts, bool sensor = false) {
        auto poly = std::make_shared<TdxPolygon>(w);
        poly->allocateNew();
        auto& list = poly->createPoints(static_cast<int>(pts.size()));
        for (auto [x, y] : pts) {
            auto& p = list.next<TdxPoint>();
            p.setX(x);
            p.setY(y);
        }
        s.setId(id);
        s.setSensor(sensor);
        // Group 3 and density 0.5 are the same for each polygon; the sprite test looks for them
        // again in the hitboxes and fixtures.
        s.setGroupID(3);
        s.setDensity(0.5);
        // The shape field is dynamic because it can hold a polygon or, as in the sprite test, a
        // circle.
        s.setShape(rt::Dynamic(std::static_pointer_cast<rt::Object>(poly)));
    }

    std::shared_ptr<tdxwriter::TdxWriter> w;
    std::shared_ptr<tdx::io::TdxReader> reader;
};

TEST_F(ResourceReaders, TilesetIndexesTilesByIdAndRoundsDurationsToSteps) {
    auto ts = std::make_shared<TdxTileset>(w);
    ts->allocateNew();
    ts->setId(4);
    ts->setName("Ground");
    ts->setAcross(8);
    ts->setTileWidth(16);
    auto& tiles = ts->createTiles(4);
    // The ids leave a gap and include a negative one. Tiles are stored at the index of their id,
    // so 0, 1 and 5 give six slots.
    for (int id : {0, 1, 5, -2}) {
        auto& t = tiles.next<TdxTile>();
        t.setId(id);
        t.setCollision(id == 1 ? 7 : -1);
        t.setAutotile(id == 5 ? 99 : -1);
        ints(t.createDurations(3), {95, 100, 9});
        if (id == 1) ints(t.createAutotileMerge(2), {3, 8});
    }
    auto view = readBack(ts);
    io::TilesetReader r;
    // A reader is chosen by the type name of the record, so it must accept its own and refuse
    // others.
    ASSERT_TRUE(r.accepts("TdxTileset"));
    EXPECT_FALSE(r.accepts("TdxSprite"));
    auto tileset = std::dynamic_pointer_cast<models::scene::Tileset>(r.read(*view));
    ASSERT_TRUE(tileset);
    EXPECT_EQ(tileset->sID, "4,Ground");
    EXPECT_EQ(tileset->framesAcross, 8);
    EXPECT_EQ(tileset->tileWidth, 16);
    // The highest id is 5, so there are 5 + 1 slots. The tile with id -2 has no index and adds
    // none.
    ASSERT_EQ(tileset->tiles.size(), 6u);
    // Ids that no tile uses leave null slots, so code that walks the tiles has to check for them.
    for (int k : {2, 3, 4}) EXPECT_FALSE(tileset->tiles[k]);
    auto& one = *tileset->tiles[1];
    // Durations are rounded down to multiples of 10: 95 gives 90, 100 stays, and 9 drops to 0.
    EXPECT_EQ(one.durations, (std::vector<int>{90, 100, 0}));
    EXPECT_EQ(one.collisionID, 7);
    // The tile refers to its tileset through a weak pointer, so the two do not keep each other
    // alive.
    EXPECT_EQ(one.parent.lock(), tileset);
    ASSERT_TRUE(one.autotileMergeSet);
    // Each merged id maps to itself, which makes the map serve as a set. A tile written without
    // the list has no map at all, as tile 0 shows below.
    EXPECT_EQ(*one.autotileMergeSet, (std::map<int, int>{{3, 3}, {8, 8}}));
    EXPECT_FALSE(tileset->tiles[0]->autotileMergeSet);
    // An autotile format the game model does not know: a plain tile.
    EXPECT_FALSE(tileset->tiles[5]->autotileFormat);
}

TEST_F(ResourceReaders, SpriteAnimationsFrameSizesShapesAndHitboxes) {
    auto sp = std::make_shared<TdxSprite>(w);
    sp->allocateNew();
    sp->setId(8);
    sp->setName("Hero");
    // Animation 2 is the default, so the size of the sprite is expected to follow that animation
    // and not the first one in the list.
    sp->setDefaultAnimation(2);
    auto& anims = sp->createAnimations(3);
    {
        auto& a = anims.next<TdxAnimation>();
        a.setId(1);
        a.setWidth(1);
        a.setNumFrames(2000000000);  // replaced below; must not make two billion slots
    }
    auto& a = anims.next<TdxAnimation>();
    a.setId(2);
    a.setName("Walk");
    a.setWidth(100);
    a.setHeight(64);
    a.setAcross(3);
    a.setDown(1);
    a.setNumFrames(3);
    a.setLoop(true);
    a.setOriginX(5);
    // 35 and -5 are not multiples of 10, and the negative one shows which way the rounding goes.
    ints(a.createDurations(3), {35, 100, -5});
    auto& shapes = a.createShapes(5);
    // A square of 20 by 20 whose first point is its top-left corner.
    polygonShape(shapes.next<TdxAnimShape>(), 0, {{10, 5}, {30, 5}, {30, 25}, {10, 25}});
    // The same square, but listed from the opposite corner and marked as a sensor. It shows that
    // the position follows the first point while the size does not depend on the order.
    polygonShape(shapes.next<TdxAnimShape>(), 1, {{30, 25}, {10, 25}, {10, 5}, {30, 5}}, true);
    polygonShape(shapes.next<TdxAnimShape>(), 2, {{-30.5, 0}, {-10, 0}, {-10, 10}, {-30.5, 10}});
    // Three points: this shape gets a fixture but no hitbox.
    polygonShape(shapes.next<TdxAnimShape>(), 3, {{0, 0}, {10, 0}, {5, 10}});
    {
        auto& s = shapes.next<TdxAnimShape>();
        auto c = std::make_shared<TdxCircle>(w);
        c->allocateNew();
        c->setRadius(8);
        s.setId(4);
        s.setShape(rt::Dynamic(std::static_pointer_cast<rt::Object>(c)));
    }
    // A later animation with the same ID replaces the first.
    auto& again = anims.next<TdxAnimation>();
    again.setId(1);
    again.setWidth(2);

    auto view = readBack(sp);
    io::SpriteReader r;
    auto sprite = std::dynamic_pointer_cast<models::actor::Sprite>(r.read(*view));
    ASSERT_TRUE(sprite);
    // Three records with two different ids leave two animations, and the width of 2 below belongs
    // to the later record with id 1.
    ASSERT_EQ(sprite->animations.size(), 2u);
    EXPECT_EQ(sprite->animations[1]->imgWidth, 2);
    auto& walk = *sprite->animations[2];
    EXPECT_EQ(walk.animName, "Walk");
    EXPECT_EQ(walk.parent.lock(), sprite);
    // The image is 100 pixels wide with 3 frames across, and integer division gives 33. The height
    // is 64 / 1 = 64.
    EXPECT_EQ(walk.frameWidth, 33);
    EXPECT_EQ(walk.frameHeight, 64);
    EXPECT_EQ(sprite->get_width(), 33);
    // Rounding goes towards minus infinity, not towards zero: 35 gives 30, and -5 gives -10.
    EXPECT_EQ(walk.durations, (std::vector<int>{30, 100, -10}));
    EXPECT_EQ(walk.originX, 5.0);
    EXPECT_EQ(walk.frames.size(), 3u);
    ASSERT_EQ(models::actor::Animation::allAnimations.size(), 1u);

    // Hitboxes: quadrilaterals only, placed at their first point.
    ASSERT_EQ(walk.simpleShapes.size(), 3u);
    auto& h0 = *walk.simpleShapes[0];
    // The first point is (10, 5), and the extents are 30 - 10 = 20 and 25 - 5 = 20.
    EXPECT_EQ(std::vector<int>({h0._x, h0._y, h0._width, h0._height}), std::vector<int>({10, 5, 20, 20}));
    // Solid is the opposite of the sensor flag in the record, as the second shape confirms.
    EXPECT_TRUE(h0.solid);
    EXPECT_EQ(h0.groupID, 3);
    auto& h1 = *walk.simpleShapes[1];
    EXPECT_EQ(std::vector<int>({h1._x, h1._y, h1._width, h1._height}), std::vector<int>({30, 25, 20, 20}));
    EXPECT_FALSE(h1.solid);
    EXPECT_EQ(walk.simpleShapes[2]->_width, 30);

    // Fixtures for every shape, centred on the 33-pixel frame.
    ASSERT_EQ(walk.physicsShapes.size(), 5u);
    auto& f0 = *walk.physicsShapes[0];
    // A Box2D fixture definition holds only a raw pointer to its shape. It has to point at the
    // shape owned by the same object, or it would dangle once the other one is gone.
    EXPECT_EQ(f0.def.shape, f0.shape.get());
    EXPECT_FLOAT_EQ(f0.def.density, 0.5f);
    EXPECT_EQ(f0.groupID, 3);
    auto* poly = dynamic_cast<b2PolygonShape*>(f0.shape.get());
    ASSERT_TRUE(poly);
    // Box2D may reorder the points when it builds the polygon, so the leftmost vertex is searched
    // for instead of read from a fixed index. The start value of 100 lies above all of them.
    float lo = 100;
    for (int i = 0; i < poly->m_count; ++i) lo = std::min(lo, poly->m_vertices[i].x);
    // The left edge at pixel 10 is moved by half the frame width, 33 / 2 = 16 in integers, and
    // divided by 10 pixels per physics unit: (10 - 16) / 10 = -0.6.
    EXPECT_NEAR(lo, (10 - 16) / 10.0, 1e-6);
    EXPECT_TRUE(walk.physicsShapes[1]->def.isSensor);
    auto* circle = dynamic_cast<b2CircleShape*>(walk.physicsShapes[4]->shape.get());
    ASSERT_TRUE(circle);
    // Radius 8 makes the circle 16 pixels wide, and the record sets no position, so x starts at 0.
    // The result is (0 - 17 * 0.5) / 10 = -0.85; here the half is not rounded.
    EXPECT_NEAR(circle->m_p.x, (0 - (33 - 16) * 0.5) / 10, 1e-6);
}

TEST_F(ResourceReaders, ActorTypeBodyGravityAndBehaviours) {
    struct Case {
        int bodyType;
        bool ignoreGravity;
        b2BodyType type;
        bool ignores;
    };
    // Types 0 and 1 ignore gravity even though their flag is false. The unknown values -1 and 7
    // become dynamic bodies, and for dynamic bodies the flag decides.
    for (auto c : std::vector<Case>{{0, false, b2_staticBody, true},
                                    {1, false, b2_kinematicBody, true},
                                    {2, false, b2_dynamicBody, false},
                                    {-1, true, b2_dynamicBody, true},
                                    {7, false, b2_dynamicBody, false}}) {
        // Each case needs its own writer, because the previous one has already finished its
        // buffer.
        SetUp();
        auto at = std::make_shared<TdxActorType>(w);
        at->allocateNew();
        at->setId(9);
        at->setName("Hero");
        at->setBodyType(c.bodyType);
        at->setIgnoreGravity(c.ignoreGravity);
        at->setSprite(8);
        at->setGroupID(4);
        at->setPhysicsMode(1);
        at->setRestitution(0.25);
        at->setInertia(3);
        at->setContinuous(true);
        // The event script has the same id as the first snippet below, which is disabled. The
        // entry for 12 must therefore come from this field and not from the snippet list.
        at->setEventSnippetID(12);
        auto& snippets = at->createSnippets(2);
        auto& s1 = snippets.next<TdxSnippet>();
        s1.setId(12);
        s1.setEnabled(false);
        auto& s2 = snippets.next<TdxSnippet>();
        s2.setId(3);
        s2.setEnabled(true);
        auto view = readBack(at);
        io::ActorTypeReader r;
        auto type = std::dynamic_pointer_cast<models::actor::ActorType>(r.read(*view));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->bodyDef.def.type, c.type) << c.bodyType;
        EXPECT_EQ(type->ignoreGravity, c.ignores) << c.bodyType;
        EXPECT_EQ(type->toString(), "Hero");
        EXPECT_EQ(type->spriteID, 8);
        EXPECT_EQ(type->groupID, 4);
        EXPECT_EQ(type->physicsMode, 1);
        EXPECT_EQ(type->bodyDef.bounciness, 0.25);
        EXPECT_EQ(type->bodyDef.aMass, 3);
        // The continuous flag of the record ends up as Box2D's bullet flag.
        EXPECT_TRUE(type->bodyDef.def.bullet);
        // Box2D's own default is true, so false shows that the field has been overwritten.
        EXPECT_FALSE(type->bodyDef.def.allowSleep);
        // Snippet 12 comes first in the record but is skipped as disabled. Snippet 3 is attached,
        // and the event script is added after it, which gives this order.
        EXPECT_EQ(type->behaviorValues->keys(), (std::vector<rt::Dynamic>{"3", "12"}));
        auto event = type->behaviorValues->get("12").as<behavior::BehaviorInstance>();
        ASSERT_TRUE(event);
        // The event script is attached with an empty map of values, not with a null one.
        EXPECT_EQ(event->values->size(), 0);
    }
}

TEST_F(ResourceReaders, ActorTypeWithoutEventScriptHasOnlyItsSnippets) {
    auto at = std::make_shared<TdxActorType>(w);
    at->allocateNew();
    at->setName("Ghost");
    // An id of -1 means that there is no event script. The record has no snippet list either, and
    // the result is still an empty map.
    at->setEventSnippetID(-1);
    auto view = readBack(at);
    auto type = std::dynamic_pointer_cast<models::actor::ActorType>(io::ActorTypeReader().read(*view));
    EXPECT_EQ(type->behaviorValues->size(), 0);
}

TEST_F(ResourceReaders, BackgroundKindFollowsItsVelocities) {
    struct Case {
        double vx, vy;
        int frames;
        bool scrolling;
        std::vector<int> durations;
    };
    // Movement along one axis is enough to make a background scroll: the first case has only a
    // vertical velocity. The last case has no frames.
    for (auto c : std::vector<Case>{{0, 0.5, 2, true, {95, 5}}, {0, 0, 2, false, {95, 5}}, {0, 0, 0, false, {}}}) {
        SetUp();
        auto bg = std::make_shared<TdxBackground>(w);
        bg->allocateNew();
        bg->setId(2);
        bg->setName("Sky");
        bg->setXVelocity(c.vx);
        bg->setYVelocity(c.vy);
        bg->setXParallaxFactor(0.5);
        bg->setNumFrames(c.frames);
        bg->setRepeats(true);
        // Two durations are written in each case, also in the one with 0 frames. There the model
        // must end up with none, so the frame count decides whether they are read.
        ints(bg->createDurations(2), {95, 5});
        auto view = readBack(bg);
        auto m = io::BackgroundReader().read(*view);
        auto image = std::dynamic_pointer_cast<models::background::ImageBackground>(m);
        // A scrolling background is an image background too, so this cast has to succeed in all
        // cases, and the next one tells the kinds apart.
        ASSERT_TRUE(image);
        auto scrolling = std::dynamic_pointer_cast<models::background::ScrollingBackground>(m);
        EXPECT_EQ(bool(scrolling), c.scrolling);
        if (scrolling) {
            EXPECT_EQ(scrolling->yVelocity, 0.5);
        }
        EXPECT_EQ(image->durations, c.durations);  // not rounded
        EXPECT_EQ(image->parallaxX, 0.5);
        EXPECT_TRUE(image->repeats);
        // The flag from the record sets repeats only; repeated is a separate state that is still
        // false after reading.
        EXPECT_FALSE(image->repeated);
    }
}

TEST_F(ResourceReaders, SoundsAndFonts) {
    auto mu = std::make_shared<TdxMusic>(w);
    mu->allocateNew();
    mu->setId(6);
    mu->setName("Jump");
    mu->setAtlasID(2);
    mu->setStream(true);
    mu->setPan(-1);
    mu->setVolume(80);
    mu->setType("mp3");
    auto view = readBack(mu);
    auto sound = std::dynamic_pointer_cast<models::Sound>(io::SoundReader().read(*view));
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->streaming);
    EXPECT_EQ(sound->panning, -1.0);
    EXPECT_EQ(sound->volume, 80.0);
    // The extension does not follow the type in the record: "mp3" was written, and "ogg" comes
    // out.
    EXPECT_EQ(sound->ext, "ogg");
    EXPECT_EQ(sound->atlasID, 2);

    // Starts over with a new writer, since the first one has already finished its buffer with the
    // sound in it.
    SetUp();
    auto fo = std::make_shared<TdxFont>(w);
    fo->allocateNew();
    fo->setId(5);
    fo->setName("Title");
    auto fview = readBack(fo);
    auto font = std::dynamic_pointer_cast<models::Font>(io::FontReader().read(*fview));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->sID, "5,Title");
    EXPECT_FALSE(font->isDefault);
}

}  // namespace

namespace {

TEST_F(ResourceReaders, AnAutotileOwnsOneVariantPerCornerSet) {
    auto a = std::make_shared<models::scene::Corners>();
    auto b = std::make_shared<models::scene::Corners>();
    // All 256 entries share one object except the last, so the table holds only two different
    // corner sets.
    std::vector<std::shared_ptr<models::scene::Corners>> corners(256, a);
    corners[255] = b;
    // The format must be registered before the tileset is read, because the reader looks it up in
    // the game model by the number that the tile carries.
    models::GameModel::instance->autotileFormats[3] =
        std::make_shared<models::scene::AutotileFormat>("Walls", 3, 4, 6, corners);
    auto ts = std::make_shared<TdxTileset>(w);
    ts->allocateNew();
    ts->setName("Walls");
    auto& t = ts->createTiles(1).next<TdxTile>();
    t.setAutotile(3);
    t.setCollision(2);
    auto tileset = std::dynamic_pointer_cast<models::scene::Tileset>(io::TilesetReader().read(*readBack(ts)));
    auto& tile = *tileset->tiles[0];
    ASSERT_TRUE(tile.autotileFormat);
    // Variants are counted by distinct corner object, not by table entry: 256 entries with two
    // objects give two variants.
    ASSERT_EQ(tile.autotiles.size(), 2u);
    // A variant takes over the collision id of the tile that owns it.
    EXPECT_EQ(tile.autotiles[1]->collisionID, 2);
    // Variants carry no format and no variants of their own, so the nesting ends after one level.
    EXPECT_FALSE(tile.autotiles[1]->autotileFormat);
    EXPECT_TRUE(tile.autotiles[1]->autotiles.empty());
}

}  // namespace

}  // namespace resource_readers_test
