#pragma once
// Bitmaps at the level of their GL textures: the window's GL context, the
// largest texture edge the engine allows itself, bitmaps that exist only as
// textures, uploads, and dropping the main-memory copy of a bitmap once its
// texture exists. The engine initialises it before anything else.

#include <memory>
#include <optional>

namespace fw {
class BitmapData;
class RenderContext;
}  // namespace fw

namespace com::tessary::graphics {

class GLUtil {
public:
    GLUtil() = delete;

    // Once per process: later calls change nothing. Without a window
    // context it stays uninitialised.
    static void initialize();
    // A size x size bitmap whose only storage is a new texture.
    static std::shared_ptr<fw::BitmapData> createNewTexture(int size);
    // Puts the image into its texture; with drop, then keeps only that.
    static void uploadTexture(const std::shared_ptr<fw::BitmapData>& bitmap, bool drop = false);
    // Respecifies the texture's storage at the bitmap's size, without data.
    static void clearTexture(const std::shared_ptr<fw::BitmapData>& bitmap);
    // The bitmap becomes GPU-only: drawable, no longer readable.
    static void disposeSoftwareBuffer(const std::shared_ptr<fw::BitmapData>& bitmap);

    static std::shared_ptr<fw::RenderContext> gl;
    // Pixels; half the context's MAX_TEXTURE_SIZE, at most MAX_TEXTURE_CAP.
    static std::optional<int> textureMaxSize;
    static int MAX_TEXTURE_CAP;
};

}  // namespace com::tessary::graphics
