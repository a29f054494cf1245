/*
 * Counts the bytes and storage calls that streaming a frame's vertices costs, using a context that
 * records calls instead of drawing. A stage is walked into a draw list and the list is handed to
 * the stream; the list and the stream live on from frame to frame, which lets an unchanged frame
 * be copied and not sent again. The last test skips the stage and fills lists by hand to see which
 * batches get the smaller vertex format.
 */
#include "framework/display/Bitmap.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/gl/VertexStream.h"
#include "framework/render/DisplayRenderer.h"
#include "support/framework/RecordingRenderContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vertex_stream_test {

using namespace fw;

namespace {

// Frames of a stage streamed as the GL renderer does, on a context that
// only counts.
struct StreamedStage {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1136, 640);
    std::vector<std::shared_ptr<Bitmap>> sprites;
    RecordingRenderContext gl;
    // Built on gl, so gl must stay declared before it: members are constructed in order of
    // declaration and destroyed in reverse.
    VertexStream stream{gl};
    DisplayRenderer walker;
    DrawList list;

    explicit StreamedStage(int n, const std::shared_ptr<DisplayObjectContainer>& parent = nullptr) {
        auto image = std::make_shared<BitmapData>(32, 32, true, 0xFF336699);
        auto layer = parent ? parent : std::static_pointer_cast<DisplayObjectContainer>(std::make_shared<Sprite>());
        stage->addChild(layer);
        for (int i = 0; i < n; ++i) {
            auto b = std::make_shared<Bitmap>(image);
            b->set_x(i % 1100);
            b->set_y(i % 600);
            layer->addChild(b);
            sprites.push_back(b);
        }
    }
    // Bytes this frame handed over.
    std::size_t frame() {
        // Comes before the walk, so that the walk can copy what has not changed since the previous
        // frame.
        list.nextFrame();
        list.width = 1136;
        list.height = 640;
        walker.build(*stage, list);
        std::size_t before = gl.bytesUploaded;
        stream.upload(list);
        return gl.bytesUploaded - before;
    }
    int storageCalls() const { return static_cast<int>(std::count(gl.calls.begin(), gl.calls.end(), "bufferData")); }
};

}  // namespace

TEST(VertexStreamTest, StaticSceneUploadsNothingAfterTheFirstFrame) {
    StreamedStage s(5000);
    // Only a lower bound, which leaves room for the index buffer; the vertices alone are 5000 * 4
    // * 16 = 320000 bytes.
    EXPECT_GE(s.frame(), 5000u * 4 * sizeof(PackedVertex));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.frame(), 0u) << "frame " << i + 2;
        // The walk copied the whole frame instead of building it.
        EXPECT_EQ(s.list.copiedVertices, 5000u * 4);
    }
    // One sprite moves: the frame is built and sent again, once.
    s.sprites[2500]->set_x(3);
    // Sprite 2500 stood at 2500 % 1100 = 300, so moving it to 3 is a real change, and one change
    // is enough to send all 320000 bytes again.
    EXPECT_EQ(s.frame(), 5000u * 4 * sizeof(PackedVertex));
    EXPECT_EQ(s.list.copiedVertices, 0u);
    EXPECT_EQ(s.frame(), 0u);
    // Setting a value it already has is no change.
    s.sprites[10]->set_y(s.sprites[10]->get_y());
    EXPECT_EQ(s.frame(), 0u);
}

TEST(VertexStreamTest, MovingSpritesSendSixtyFourBytesEachIntoStorageMadeOnce) {
    StreamedStage s(5000);
    s.frame();
    // Twelve frames take the stream through its whole ring, so storage made again on a later round
    // would show in the count below.
    for (int f = 1; f <= 12; ++f) {
        for (auto& b : s.sprites) b->set_x(b->get_x() + 1);
        EXPECT_EQ(s.frame(), 5000u * 64) << "frame " << f;  // at most half of six 32-byte vertices
    }
    // Storage for the index buffer and for each buffer of the ring, no more.
    EXPECT_EQ(s.storageCalls(), 1 + int(VertexStream::RING));
    // A bigger frame grows the storage; the same size again does not.
    auto extra = std::make_shared<BitmapData>(8, 8, true, 0xFFFFFFFF);
    // These are not in s.sprites and never move, yet they are sent with every changed frame: 7000
    // * 64 = 448000 bytes.
    for (int i = 0; i < 2000; ++i) s.stage->addChild(std::make_shared<Bitmap>(extra));
    for (int f = 0; f < 6; ++f) {
        for (auto& b : s.sprites) b->set_x(b->get_x() + 1);
        EXPECT_EQ(s.frame(), 7000u * 64);
    }
    // Each buffer of the ring has grown once, which needs at least RING frames in the loop above;
    // the index buffer still has its first storage.
    EXPECT_EQ(s.storageCalls(), 1 + 2 * int(VertexStream::RING));
    EXPECT_GE(s.stream.capacity(), 7000u * 64);
}

TEST(VertexStreamTest, BatchesOutsideThePackedRangeKeepFloatVertices) {
    // Compact vertices hold texture coordinates and colours as whole numbers standing for 0 to 1,
    // so a value outside that range needs floats.
    struct Case {
        const char* what;
        DrawVertex v;
        bool compact;
    } cases[] = {
        {"corners of the image, opaque", {1, 2, 0, 1, 1, 1, 1, 1}, true},
        {"half alpha", {1, 2, 0.5f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f}, true},
        {"repeating fill past the image", {1, 2, 2.5f, 0, 1, 1, 1, 1}, false},
        {"negative coordinate", {1, 2, -0.5f, 0, 1, 1, 1, 1}, false},
        {"colour multiplied past one", {1, 2, 0, 0, 2, 1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        RecordingRenderContext gl;
        VertexStream stream(gl);
        DrawList list;
        list.setState(nullptr, false, false, 0, nullptr);
        DrawVertex plain{0, 0, 0, 0, 1, 1, 1, 1};
        list.addQuad(plain, plain, plain, plain);
        list.setState(std::make_shared<BitmapData>(2, 2), false, true, 0, nullptr);
        // One corner out of range is enough to put its whole batch in floats, while the batch
        // before it stays compact.
        list.addQuad(plain, c.v, plain, plain);
        ASSERT_EQ(list.batches.size(), 2u);
        stream.upload(list);
        ASSERT_EQ(stream.segments().size(), 2u);
        EXPECT_TRUE(stream.segments()[0].compact) << c.what;
        EXPECT_EQ(stream.segments()[1].compact, c.compact) << c.what;
        EXPECT_EQ(stream.segments()[1].offset, 4 * sizeof(PackedVertex)) << c.what;
        // The compact first batch takes 64 bytes; the second adds 64 when compact, 128 in all, or
        // 4 * 32 when not, 192 in all.
        EXPECT_EQ(stream.lastUploadBytes(), 4 * sizeof(PackedVertex) + 4 * (c.compact ? sizeof(PackedVertex) : sizeof(DrawVertex))) << c.what;
    }
    EXPECT_EQ(sizeof(PackedVertex), 16u);
    // Positions stay floats. Coordinates scale to 65535 and colours to 255, rounded to nearest:
    // 0.5 gives 32767.5, stored as 32768, and 127.5, stored as 128.
    PackedVertex p = VertexStream::pack({3.5f, -2, 1, 0.5f, 1, 0.5f, 0, 0.5f});
    EXPECT_EQ(p.x, 3.5f);
    EXPECT_EQ(p.y, -2.0f);
    EXPECT_EQ(p.u, 65535);
    EXPECT_EQ(p.v, 32768);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 128);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.a, 128);
}

}  // namespace vertex_stream_test
