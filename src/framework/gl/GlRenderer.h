#pragma once
// The OpenGL 2.1 back end: one program (built on first use), vertices streamed through a
// VertexStream, one draw call per batch (a batch past the reach of 16-bit
// indices takes one per 16384 quads), quads nothing of shows left out. Textures are made from BitmapData on first use and
// uploaded again, premultiplied, whenever the image changed. Drawing into an
// image renders into its texture and reads nothing back until the image's
// pixels are next read on the CPU. Needs a current GL context for its whole
// life; images it rendered into are read back before it goes.

#include "framework/gl/GlRenderContext.h"
#include "framework/gl/VertexStream.h"
#include "framework/render/HiddenQuads.h"
#include "framework/render/OffscreenRenderer.h"
#include "framework/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fw {

class GlRenderer : public RenderBackend, public OffscreenRenderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False without a usable context, or once the plain sprite program
    // failed to build. Programs are built on first use, so this holds from
    // construction until a first frame finds its program broken.
    bool ok() const { return usable_ && !plain_.failed; }
    // Programs this renderer has built so far (its own and object shaders').
    std::size_t programsBuilt() const { return programsBuilt_; }

    // How vertices reach the GPU: packed quads through the stream and the
    // shared index buffer, or (kept to compare against) six float vertices
    // a quad in buffer storage made anew each frame.
    enum class VertexPath { Packed, Unindexed };
    void setVertexPath(VertexPath path) { path_ = path; }
    VertexPath vertexPath() const { return path_; }
    // Whether the packed path leaves out quads later opaque ones cover
    // (HiddenQuads), the picture the same either way. Off unless asked
    // for, so that vertex and draw-call counts are those of the list; the
    // application's stage drawing asks for it.
    void setLeaveOutHidden(bool on) { leaveOutHidden_ = on; }
    // Quads the last render left out.
    std::size_t lastHiddenQuads() const { return leaveOutHidden_ && path_ == VertexPath::Packed ? hidden_.lastHidden() : 0; }
    // Vertex bytes handed to the driver since this renderer was made.
    std::size_t uploadedBytes() const { return uploaded_; }

    void beginFrame() override;
    void render(const DrawList& list) override;
    // Renders into the image's texture through a framebuffer and restores
    // the framebuffer, viewport and GL state. Nothing is read back here.
    void drawInto(BitmapData& target, const DrawList& list) override;
    void readBack(const BitmapData& image, std::vector<std::uint32_t>& argb) override;
    // How many times a texture was read back into an image's CPU pixels.
    std::size_t readBackCount() const { return readBacks_; }
    unsigned uploadTexture(BitmapData& image) override { return textureFor(image); }

    // Pixels of the bound framebuffer, rows from the top of a target
    // `targetHeight` tall, as ARGB (alpha as stored).
    static std::vector<std::uint32_t> readPixels(int x, int y, int w, int h, int targetHeight);
    // Whether the MAX/MIN blend equations exist for a context reporting
    // these GL_VERSION and GL_EXTENSIONS texts: always on desktop GL and
    // GL ES 3, on GL ES 2 only with EXT_blend_minmax.
    static bool blendMinMaxSupported(const char* version, const char* extensions);
    bool blendMinMax() const { return minMax_; }
    // Drops textures of images that are gone or disposed.
    void collectTextures();
    std::size_t textureCount() const { return textures_.size(); }
    // Draw calls of the last render, a GL view's drawing counted as one.
    std::size_t lastDrawCalls() const { return lastDrawCalls_; }

    // The GL name of the texture for `bd`, uploaded if stale.
    unsigned textureFor(const BitmapDataPtr& bd);
    unsigned textureFor(BitmapData& bd);

private:
    struct Texture {
        std::weak_ptr<BitmapData> image;
        unsigned name = 0;
        std::uint64_t version = 0;
        int smooth = -1;
        int repeat = -1;
    };
    struct Program {
        std::weak_ptr<DisplayObjectShader> shader;
        int version = -1;
        unsigned name = 0;
        int position = -1, texCoord = -1, alpha = -1, matrix = -1, texture = -1;
        std::vector<int> params;  // location of each shader parameter
    };
    // The program of `shader`, built on first use; null when it fails.
    const Program* programFor(const DisplayObjectShaderPtr& shader);
    void drawWithShader(std::size_t index, const DrawBatch& b, const DrawList& list);
    // Points the attributes at vertices from byte `base` in either layout;
    // `colorSize` 1 takes alpha alone.
    void pointAttributes(std::size_t base, bool compact, int pos, int uv, int color, int colorSize);
    // Batch `index`'s triangles with the attributes at these locations.
    void drawBatch(std::size_t index, const DrawBatch& b, int pos, int uv, int color, int colorSize);
    // The unindexed path's upload: each quad as its two triangles.
    void uploadUnindexed(const DrawList& list);
    void applyBlend(int mode);
    void bindTexture(const DrawBatch& b);

    GlRenderContext context_;
    VertexStream stream_{context_};
    VertexPath path_ = VertexPath::Packed;
    HiddenQuads hidden_;
    bool leaveOutHidden_ = false;
    std::vector<DrawVertex> unindexed_;
    std::vector<std::size_t> unindexedFirst_, unindexedCount_;
    std::size_t uploaded_ = 0;
    // The default programs: with colour offsets (the only one the
    // unindexed path uses) and without, for batches that have none.
    struct Default {
        unsigned name = 0;
        int size = -1, tex = -1, flip = -1, offset = -1, hasOffset = -1;
        bool failed = false;
    };
    // Built on first call; null when it does not build.
    const Default* defaultProgram(bool offsets);
    Default offsets_, plain_;
    bool usable_ = false;  // a current context answered
    std::size_t programsBuilt_ = 0;
    unsigned buffer_ = 0;
    unsigned white_ = 0;
    static constexpr int locPos_ = 0, locUv_ = 1, locColor_ = 2;
    unsigned fbo_ = 0;
    bool minMax_ = false;  // lighten and darken fall back to normal without it
    std::unordered_map<std::uint64_t, Texture> textures_;
    std::unordered_map<const DisplayObjectShader*, Program> programs_;
    std::size_t lastDrawCalls_ = 0;
    std::size_t readBacks_ = 0;
};

}  // namespace fw
