/*
 * Turns small display trees into draw lists and checks the vertices and batches that come out:
 * painting order, inherited alpha, clips, batch splits and what is copied from one frame to the
 * next. A rectangle or image gives four vertices, so index 4 * n is the first corner of the nth
 * one. A renderer may be kept over several walks; copying also needs the same DrawList, with
 * nextFrame called between builds. Where a back end is needed, a recording one keeps the list it
 * was given.
 */
#include "framework/display/Bitmap.h"
#include "framework/display/BlendMode.h"
#include "framework/display/OpenGLView.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/display/Tilemap.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "framework/render/DisplayRenderer.h"
#include "framework/render/GraphicsTessellator.h"
#include "framework/render/StageRenderer.h"

#include "runtime/Function.h"
#include "support/framework/RecordingBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace display_renderer_test {

using namespace fw;

namespace {

// Builds into a new 100 x 100 list, so there is no earlier frame to copy from and the result is a
// full walk. Pass a renderer to see what it carries from one walk to the next; without one, a
// temporary is used.
DrawList walk(DisplayObject& root, DisplayRenderer* r = nullptr) {
    DisplayRenderer local;
    DrawList list;
    list.width = 100;
    list.height = 100;
    (r ? *r : local).build(root, list);
    return list;
}

// A filled 10 x 10 square at the origin, which gives four vertices. The colour identifies the box
// in the list.
std::shared_ptr<Shape> box(std::uint32_t color) {
    auto s = std::make_shared<Shape>();
    s->get_graphics()->beginFill(color);
    s->get_graphics()->drawRect(0, 0, 10, 10);
    return s;
}

}  // namespace

TEST(DisplayRendererTest, BackToFrontWithGraphicsUnderChildren) {
    Stage stage(100, 100);
    auto parent = std::make_shared<Sprite>();
    parent->get_graphics()->beginFill(0x0000FF);
    parent->get_graphics()->drawRect(0, 0, 50, 50);
    parent->addChild(box(0xFF0000));
    stage.addChild(parent);
    stage.addChild(box(0x00FF00));
    auto list = walk(stage);
    // Plain colour shares one batch; the order lives in the vertices, four
    // a rectangle.
    ASSERT_EQ(list.batches.size(), 1u);
    // Vertices 0 to 3 are the parent's own blue drawing, 4 to 7 its red child and 8 to 11 the
    // green sibling.
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_FLOAT_EQ(list.vertices[0].b, 1);
    EXPECT_FLOAT_EQ(list.vertices[4].r, 1);
    EXPECT_FLOAT_EQ(list.vertices[8].g, 1);
}

// Children are held on one stack for the walk: a deep subtree must not
// disturb its parent's later siblings, and nothing is held afterwards.
TEST(DisplayRendererTest, NestedSubtreesKeepTheirSiblingsOrderAndHoldNothingAfter) {
    Stage stage(100, 100);
    auto outer = std::make_shared<Sprite>(), inner = std::make_shared<Sprite>(), deepest = std::make_shared<Sprite>();
    auto red = box(0xFF0000), green = box(0x00FF00), blue = box(0x0000FF), white = box(0xFFFFFF);
    deepest->addChild(green);
    inner->addChild(deepest);
    inner->addChild(blue);
    outer->addChild(red);
    outer->addChild(inner);
    stage.addChild(outer);
    stage.addChild(white);
    // Counts the owners before any walk, here the local variable and the tree. A reference left
    // behind by the renderer would raise the number.
    const long held = white.use_count();
    DisplayRenderer renderer;
    // The second round uses the same renderer, so leftovers of the first walk would show up as
    // wrong order or extra boxes.
    for (int frame = 0; frame < 2; ++frame) {
        auto list = walk(stage, &renderer);
        ASSERT_EQ(list.vertices.size(), 16u) << frame;
        const float expected[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
        for (int i = 0; i < 4; ++i) {
            const DrawVertex& v = list.vertices[static_cast<std::size_t>(i) * 4];
            EXPECT_TRUE(v.r == expected[i][0] && v.g == expected[i][1] && v.b == expected[i][2]) << "frame " << frame << ", box " << i;
        }
        EXPECT_EQ(white.use_count(), held) << "the walk let go of the children";
    }
}

TEST(DisplayRendererTest, AlphaMultipliesAndInvisibleIsSkipped) {
    Stage stage(100, 100);
    auto outer = std::make_shared<Sprite>();
    outer->set_alpha(0.5);
    auto inner = std::make_shared<Sprite>();
    inner->set_alpha(0.5);
    auto leaf = box(0xFFFFFF);
    inner->addChild(leaf);
    outer->addChild(inner);
    stage.addChild(outer);
    auto hidden = box(0xFFFFFF);
    hidden->set_visible(false);
    stage.addChild(hidden);
    auto list = walk(stage);
    // Only the leaf is drawn, as the hidden box adds no vertices. Its alpha is 0.5 * 0.5 = 0.25,
    // and white multiplied by that gives 0.25 for red too.
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(list.vertices[0].a, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[0].r, 0.25f);  // premultiplied
}

TEST(DisplayRendererTest, BatchesSplitOnTextureBlendAndClip) {
    Stage stage(100, 100);
    auto img = std::make_shared<BitmapData>(4, 4);
    for (int i = 0; i < 3; ++i) stage.addChild(std::make_shared<Bitmap>(img));
    auto added = std::make_shared<Bitmap>(img);
    added->set_blendMode(BlendMode::ADD);
    stage.addChild(added);
    auto clipped = std::make_shared<Sprite>();
    clipped->set_scrollRect(std::make_shared<Rectangle>(0, 0, 5, 5));
    clipped->addChild(std::make_shared<Bitmap>(img));
    stage.addChild(clipped);
    stage.addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(2, 2)));
    auto list = walk(stage);
    // The three plain bitmaps share an image and merge into one batch of 12 vertices. The additive
    // one, the clipped one and the last one each need their own. The last also shows that the clip
    // ends with its sprite.
    ASSERT_EQ(list.batches.size(), 4u);
    EXPECT_EQ(list.batches[0].count, 12u);
    EXPECT_EQ(list.batches[1].blendMode, BlendMode::ADD);
    EXPECT_TRUE(list.batches[2].clipped);
    EXPECT_EQ(list.batches[2].clip, (ClipRect{0, 0, 5, 5}));
    EXPECT_FALSE(list.batches[3].clipped);
}

TEST(DisplayRendererTest, PixelSnappingRoundsOnlyPureTranslations) {
    Stage stage(100, 100);
    auto img = std::make_shared<BitmapData>(4, 4);
    auto snapped = std::make_shared<Bitmap>(img);
    snapped->set_x(10.4);
    snapped->set_y(3.6);
    auto scaled = std::make_shared<Bitmap>(img);
    scaled->set_x(10.4);
    scaled->set_scaleX(2);
    // Three ways to sit at x = 10.4: the default snapping rounds it to 10, a scaled bitmap keeps
    // it because its matrix is more than a translation, and this one keeps it because snapping is
    // turned off.
    auto never = std::make_shared<Bitmap>(img, "never");
    never->set_x(10.4);
    stage.addChild(snapped);
    stage.addChild(scaled);
    stage.addChild(never);
    auto list = walk(stage);
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_FLOAT_EQ(list.vertices[0].x, 10);
    EXPECT_FLOAT_EQ(list.vertices[0].y, 4);
    EXPECT_FLOAT_EQ(list.vertices[4].x, 10.4f);
    EXPECT_FLOAT_EQ(list.vertices[8].x, 10.4f);
}

TEST(DisplayRendererTest, DrawingAsRootReplacesTheRootTransform) {
    auto s = std::make_shared<Sprite>();
    s->set_x(50);
    s->set_alpha(0.1);
    s->addChild(box(0xFFFFFF));
    DisplayRenderer r;
    DrawList list;
    list.width = list.height = 100;
    // The matrix only shifts by 5. It stands in for the sprite's own x of 50, and the sprite's
    // alpha of 0.1 is dropped as well, so the child appears at 5 with alpha 1.
    Matrix m(1, 0, 0, 1, 5, 0);
    r.build(*s, list, &m);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(list.vertices[0].x, 5);
    EXPECT_FLOAT_EQ(list.vertices[0].a, 1);
}

TEST(DisplayRendererTest, TilemapFilterFollowsTheMatrixList) {
    auto sheet = std::make_shared<BitmapData>(2, 1, true, 0xFF808080);
    auto ts = std::make_shared<Tileset>(sheet);
    ts->addRect(std::make_shared<Rectangle>(0, 0, 1, 1));
    auto map = std::make_shared<Tilemap>(10, 10, ts);
    map->addTile(std::make_shared<Tile>(0, 0, 0));
    auto values = std::make_shared<rt::Array>();
    // Every sixth entry is 1, at 0, 6, 12 and 18. That is the diagonal of a matrix with four rows
    // of five, so colours pass through unchanged.
    for (int i = 0; i < 20; ++i) values->push(i % 6 == 0 ? 1.0 : 0.0);
    auto filter = std::make_shared<ColorMatrixFilter>(values);
    auto filters = std::make_shared<rt::Array>();
    filters->push(filter);
    map->set_filters(filters);
    DisplayRenderer r;
    auto list = walk(*map, &r);
    ASSERT_EQ(list.batches.size(), 1u);
    // Even an identity filter draws from a filtered copy, so the sheet itself stays untouched.
    EXPECT_NE(list.batches[0].texture, sheet);
    EXPECT_EQ(list.batches[0].texture->getPixel32(0, 0), 0xFF808080u);
    EXPECT_EQ(walk(*map, &r).batches[0].texture, list.batches[0].texture);  // cached
    // The filter and its array are still the same objects, so the cached texture can only be found
    // outdated by comparing the values. Red goes from 0x80 to 0x80 + 255 and is limited to 0xFF.
    values->set(4, 255.0);  // red offset: rewritten in place
    auto again = walk(*map, &r);
    EXPECT_EQ(again.batches[0].texture->getPixel32(0, 0), 0xFFFF8080u);
    // The tile map's clip goes with its batch.
    EXPECT_EQ(again.batches[0].clip, (ClipRect{0, 0, 10, 10}));
}

TEST(DisplayRendererTest, RecordingBackendKeepsTheFrame) {
    Stage stage(100, 100);
    stage.addChild(box(0));
    RecordingBackend rec;
    rec.beginFrame();
    rec.render(walk(stage));
    EXPECT_EQ(rec.framesBegun, 1);
    EXPECT_EQ(rec.last.vertices.size(), 4u);
    // One batch makes one draw call.
    EXPECT_EQ(rec.drawCalls, 1u);
}

TEST(DisplayRendererTest, GlViewSitsBetweenBatchesAndRecordingBackendRunsIt) {
    auto stage = std::make_shared<Stage>(100, 100);
    stage->addChild(box(0xFF0000));
    auto view = std::make_shared<OpenGLView>();
    int calls = 0;
    view->set_render(rt::makeClosure("r", 1, [&](std::vector<rt::Dynamic>&) {
        ++calls;
        return rt::Dynamic();
    }));
    stage->addChild(view);
    stage->addChild(box(0x00FF00));
    auto list = walk(*stage);
    // The two boxes would share a batch if nothing came between them. The view takes a batch of
    // its own but adds no vertices, so the box after it starts at vertex 4.
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[1].view, view);
    EXPECT_EQ(list.batches[2].first, 4u);
    RecordingBackend rec;
    rec.render(list);
    EXPECT_EQ(calls, 1);
    // A view holding its own method as callback is no cycle.
    std::weak_ptr<OpenGLView> weak = view;
    view->set_render(view->getFieldByName("set_render").asFunction());
    EXPECT_TRUE(view->get_render());
    stage->removeChild(view);
    // The batches in both lists refer to the view, so they must be emptied before the last owner
    // is dropped. Otherwise the view would live on for a reason unrelated to its callback.
    list = DrawList{};
    rec.last = DrawList{};
    view.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(DisplayRendererTest, StageRendererSizesTheFrameToTheStage) {
    auto stage = std::make_shared<Stage>(320, 200);
    stage->addChild(box(0xFFFFFF));
    RecordingBackend rec;
    StageRenderer frames(rec);
    frames.beginFrame();
    frames.render(*stage);
    EXPECT_EQ(rec.framesBegun, 1);
    // The size comes from the stage, which is deliberately not the 100 x 100 used elsewhere.
    EXPECT_EQ(rec.last.width, 320);
    EXPECT_EQ(rec.last.height, 200);
    EXPECT_EQ(rec.last.vertices.size(), 4u);
}

TEST(DisplayRendererTest, GraphicsByNameTakesDefaults) {
    auto s = std::make_shared<Shape>();
    rt::ObjectPtr g = s->get_graphics();
    // The arguments left out must take their defaults, including an alpha of 1 for the line and
    // the fill.
    g->getFieldByName("lineStyle").asFunction()->call({3, 0xFF0000});
    g->getFieldByName("beginFill").asFunction()->call({0x00FF00});
    g->getFieldByName("drawCircle").asFunction()->call({10, 10, 5});
    g->getFieldByName("endFill").asFunction()->call({});
    // Called without arguments, this turns the line off. With the fill ended too, the rectangle
    // below draws nothing, leaving two meshes: the green circle and its red outline.
    g->getFieldByName("lineStyle").asFunction()->call({});
    g->getFieldByName("drawRect").asFunction()->call({0, 0, 1, 1});
    const auto& meshes = s->get_graphics()->tessellated().meshes;
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_DOUBLE_EQ(meshes[0].fill->alpha, 1);
    EXPECT_EQ(meshes[1].fill->color, 0xFF0000u);
    EXPECT_DOUBLE_EQ(meshes[1].fill->alpha, 1);
}

namespace {

// A tree with nested containers, images, vector drawing, a clip and a tile
// map, and the objects a change is made to.
struct KeptScene {
    // The scene has 20 vertices: 12 in the layer (8 of them in its group), 4 in the clipped sprite
    // and 4 for the tile. The expected copy counts below are sums of these parts.
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>(), group = std::make_shared<Sprite>(), clipped = std::make_shared<Sprite>();
    // The same image is used by the inner bitmap, the clipped one and the tileset, so changing it
    // affects every branch of the stage.
    std::shared_ptr<BitmapData> image = std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00);
    std::shared_ptr<Bitmap> inner = std::make_shared<Bitmap>(image), other = std::make_shared<Bitmap>(std::make_shared<BitmapData>(2, 2));
    std::shared_ptr<Shape> shape = box(0xFF0000);
    std::shared_ptr<Tile> tile = std::make_shared<Tile>(0, 1, 1);
    std::shared_ptr<Sprite> mapHolder = std::make_shared<Sprite>();

    KeptScene() {
        stage->addChild(layer);
        layer->addChild(group);
        group->addChild(inner);
        group->addChild(shape);
        group->set_x(5);
        layer->addChild(other);
        clipped->set_scrollRect(std::make_shared<Rectangle>(0, 0, 20, 20));
        clipped->addChild(std::make_shared<Bitmap>(image));
        stage->addChild(clipped);
        auto ts = std::make_shared<Tileset>(image);
        ts->addRect(std::make_shared<Rectangle>(0, 0, 2, 2));
        auto map = std::make_shared<Tilemap>(50, 50, ts);
        map->addTile(tile);
        mapHolder->addChild(map);
        stage->addChild(mapHolder);
    }
};

// Vertices are compared byte for byte, so even a tiny rounding difference between a copied and a
// freshly walked container fails. The ASSERT lines leave only this helper; the calling test goes
// on.
void expectSameList(const DrawList& got, const DrawList& want, const char* what) {
    ASSERT_EQ(got.vertices.size(), want.vertices.size()) << what;
    EXPECT_EQ(std::memcmp(got.vertices.data(), want.vertices.data(), got.vertices.size() * sizeof(DrawVertex)), 0) << what;
    ASSERT_EQ(got.batches.size(), want.batches.size()) << what;
    for (std::size_t i = 0; i < got.batches.size(); ++i) {
        const DrawBatch &g = got.batches[i], &w = want.batches[i];
        EXPECT_TRUE(g.texture == w.texture && g.blendMode == w.blendMode && g.clipped == w.clipped && g.clip == w.clip && g.first == w.first &&
                    g.count == w.count && g.smooth == w.smooth && g.shader == w.shader)
            << what << ": batch " << i;
    }
}

}  // namespace

TEST(DisplayRendererTest, UnchangedContainersAreCopiedAndAnyChangeShowsNextFrame) {
    // A change makes the containers around it walk again, while untouched ones are copied. Hiding
    // the layer's other bitmap still copies the group (8) and the clipped sprite (4), so 12.
    // Moving the layer shifts all it holds, so only the clipped 4 remain. The tile map's 4
    // vertices are in no count, since its holder is walked every time; that is how a plain write
    // to a tile's x is noticed.
    struct Case {
        const char* what;
        std::function<void(KeptScene&)> change;
        std::size_t copied;  // vertices: the layer has 12 (8 in its group), the clipped sprite 4
    } cases[] = {
        {"nothing", [](KeptScene&) {}, 16},
        {"a nested bitmap moves", [](KeptScene& s) { s.inner->set_y(7); }, 4},
        {"a nested group fades", [](KeptScene& s) { s.group->set_alpha(0.5); }, 4},
        {"vector drawing redrawn", [](KeptScene& s) { s.shape->get_graphics()->drawRect(20, 20, 5, 5); }, 4},
        {"a child added", [](KeptScene& s) { s.group->addChild(std::make_shared<Bitmap>(s.image)); }, 4},
        {"a child removed", [](KeptScene& s) { s.group->removeChild(s.shape); }, 4},
        {"children reordered", [](KeptScene& s) { s.group->setChildIndex(s.shape, 0); }, 4},
        {"image replaced", [](KeptScene& s) { s.inner->set_bitmapData(std::make_shared<BitmapData>(9, 9)); }, 4},
        {"image disposed", [](KeptScene& s) { s.image->dispose(); }, 0},
        {"a sibling hidden", [](KeptScene& s) { s.other->set_visible(false); }, 12},
        {"blend mode set", [](KeptScene& s) { s.group->set_blendMode(BlendMode::ADD); }, 4},
        {"the clip scrolls", [](KeptScene& s) { s.clipped->set_scrollRect(std::make_shared<Rectangle>(2, 0, 20, 20)); }, 12},
        {"the parent moves", [](KeptScene& s) { s.layer->set_x(3); }, 4},
        {"a tile moves unseen", [](KeptScene& s) { s.tile->x = 9; }, 16},
    };
    for (const auto& c : cases) {
        KeptScene s;
        DisplayRenderer walker;
        DrawList list;
        list.width = list.height = 100;
        walker.build(*s.stage, list);
        // The change is made after this call and before the second build, as it would be between
        // two real frames.
        list.nextFrame();
        c.change(s);
        walker.build(*s.stage, list);
        // Exactly what a walk from scratch gives.
        expectSameList(list, walk(*s.stage), c.what);
        // Equal output alone would also pass if nothing were ever copied, so the count proves that
        // copying takes place and stops where it must.
        EXPECT_EQ(list.copiedVertices, c.copied) << c.what;
    }
    // With nothing changed a second frame is all copies, and so is a third
    // (entries carried over with the copy).
    KeptScene s;
    DisplayRenderer walker;
    DrawList list;
    list.width = list.height = 100;
    walker.build(*s.stage, list);
    s.tile->x = 2;  // the tile map's holder is always walked, the rest copied
    for (int frame = 0; frame < 2; ++frame) {
        list.nextFrame();
        walker.build(*s.stage, list);
        expectSameList(list, walk(*s.stage), "again");
        // 20 vertices less the 4 of the tile, so 16 in both rounds: the count is per frame and
        // does not add up.
        EXPECT_EQ(list.copiedVertices, list.vertices.size() - 4) << frame;
    }
    // A new target size builds afresh.
    list.nextFrame();
    // Nothing in the tree has changed, so the new width alone must rule out the copies.
    list.width = 50;
    walker.build(*s.stage, list);
    EXPECT_EQ(list.copiedVertices, 0u);
}

namespace {

// The leaves' numbers (their blue) in drawing order, one a rectangle.
std::vector<int> leafOrder(const DrawList& list) {
    // A box made with colour n has n / 255 as its blue. Multiplying back and rounding recovers n,
    // and a step of four visits each rectangle once.
    std::vector<int> order;
    for (std::size_t i = 0; i < list.vertices.size(); i += 4) order.push_back(static_cast<int>(std::lround(list.vertices[i].b * 255)));
    return order;
}

}  // namespace

TEST(DisplayRendererTest, OneRendererOverChangingTreesKeepsOrderAndHoldsNothingAfter) {
    // Containers at one depth follow one another and nest deeper between
    // frames: each walk must still see its own children, in order.
    Stage stage(100, 100);
    // The tree is a(a1(1, 2), 3, 4), then b(5), then 6 directly on the stage.
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), a1 = std::make_shared<Sprite>();
    a1->addChild(box(1));
    a1->addChild(box(2));
    a->addChild(a1);
    a->addChild(box(3));
    a->addChild(box(4));
    b->addChild(box(5));
    stage.addChild(a);
    stage.addChild(b);
    stage.addChild(box(6));
    DisplayRenderer walker;
    EXPECT_EQ(leafOrder(walk(stage, &walker)), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    auto deep = std::make_shared<Sprite>(), deeper = std::make_shared<Sprite>();
    deeper->addChild(box(7));
    deeper->addChild(box(8));
    deep->addChild(deeper);
    deep->addChild(box(9));
    // Now b nests two levels deeper than before, while a loses its nested container. The same
    // renderer must give 3, 4 from a, then 5, 7, 8, 9 from b, and only then 6.
    b->addChild(deep);
    a->removeChild(a1);
    EXPECT_EQ(leafOrder(walk(stage, &walker)), (std::vector<int>{3, 4, 5, 7, 8, 9, 6}));

    // Between frames the renderer holds nothing: what leaves the tree goes
    // at once, deep or not.
    std::weak_ptr<DisplayObject> gone = deeper;
    deep->removeChild(deeper);
    // The local variable was the last known owner, so the container must go here, although the
    // renderer walked it a moment ago.
    deeper = nullptr;
    EXPECT_TRUE(gone.expired());
    std::weak_ptr<DisplayObject> branch = b;
    stage.removeChild(b);
    b = deep = nullptr;
    EXPECT_TRUE(branch.expired());
    // The renderer must still work after the branch it last walked has been destroyed.
    EXPECT_EQ(leafOrder(walk(stage, &walker)), (std::vector<int>{3, 4, 6}));
}

}  // namespace display_renderer_test
