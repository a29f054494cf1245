#pragma once
// The scripts' image functions. Image instances (BitmapWrapper) are
// attached to an actor, a layer or the HUD, ordered among their parent's
// children, placed, tweened and filtered; image data (BitmapData) is
// cleared, filled, read and written by pixel, masked, flipped, cut, scaled
// and turned into text and back. Positions are game units, angles degrees,
// tween durations seconds (1 when not given, linear easing when null).
// Script's statics of the same names forward here.
//
// Functions that only change a target do nothing for a null one; those
// that need an image (tweens, origin, masks, flips, resizing, the text
// form, an actor's image) raise the null reference error for null.

#include "runtime/Dynamic.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace fw {
class BitmapData;
}

namespace com::tessary::engine {
class SceneActor;
}

namespace com::tessary::graphics {
class BitmapWrapper;
}

namespace com::tessary::models {
class Font;
}

namespace com::tessary::models::scene {
class Layer;
}

namespace com::tessary::behavior {

class Script;

class ScriptImages {
public:
    using ImagePtr = std::shared_ptr<graphics::BitmapWrapper>;
    using DataPtr = std::shared_ptr<fw::BitmapData>;
    using ActorPtr = std::shared_ptr<engine::SceneActor>;
    using LayerPtr = std::shared_ptr<models::scene::Layer>;

    ScriptImages() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // ---- image instances ----
    // In front of the parent's children, or behind them with Script::BACK.
    static void attachImageToActor(const ImagePtr& img, const ActorPtr& actor, int x, int y, std::optional<int> pos);
    static void attachImageToLayer(const ImagePtr& img, const LayerPtr& layer, int x, int y, std::optional<int> pos);
    static void attachImageToHUD(const ImagePtr& img, int x, int y);
    static void removeImage(const ImagePtr& img);
    // The index among the parent's children; -1 without a parent.
    static int getOrderForImage(const ImagePtr& img);
    // An index outside the parent's children changes nothing.
    static void setOrderForImage(const ImagePtr& img, int order);
    static void bringImageBack(const ImagePtr& img);
    static void bringImageForward(const ImagePtr& img);
    static void bringImageToBack(const ImagePtr& img);
    static void bringImagetoFront(const ImagePtr& img);
    static void setXForImage(const ImagePtr& img, double value);
    static void setYForImage(const ImagePtr& img, double value);
    static void setOriginForImage(const ImagePtr& img, double x, double y);
    static void moveImageTo(const ImagePtr& img, double x, double y, std::optional<double> duration, const rt::Dynamic& easing);
    static void moveImageBy(const ImagePtr& img, double dx, double dy, std::optional<double> duration, const rt::Dynamic& easing);
    static void spinImageTo(const ImagePtr& img, double angle, std::optional<double> duration, const rt::Dynamic& easing);
    static void spinImageBy(const ImagePtr& img, double angle, std::optional<double> duration, const rt::Dynamic& easing);
    // Scales in game units: the display scale ends at scale times Engine::SCALE.
    static void growImageTo(const ImagePtr& img, std::optional<double> scaleX, std::optional<double> scaleY, std::optional<double> duration,
                            const rt::Dynamic& easing);
    static void fadeImageTo(const ImagePtr& img, double value, std::optional<double> duration, const rt::Dynamic& easing);
    // Filters go on the shown bitmap, after those it has.
    static void setFilterForImage(const ImagePtr& img, const rt::ObjectPtr& filter);
    static void clearFiltersForImage(const ImagePtr& img);

    // ---- image data ----
    static void clearImage(const DataPtr& img);
    static void clearImagePartially(const DataPtr& img, int x, int y, int width, int height);
    // 0xRRGGBB, made opaque.
    static void fillImage(const DataPtr& img, int color);
    // 0xRRGGBB; 0 for a null image.
    static int imageGetPixel(const DataPtr& img, int x, int y);
    static void imageSetPixel(const DataPtr& img, int x, int y, int color);
    // Opaque pixels of exactly oldColor become newColor, opaque.
    static void imageSwapColor(const DataPtr& img, int oldColor, int newColor);
    static void filterImage(const DataPtr& img, const rt::ObjectPtr& filter);
    // The normal blend mode copies with alpha merging; none or another mode
    // draws with that mode (on the GL back end).
    static void drawImageOnImage(const DataPtr& source, const DataPtr& dest, int x, int y, const rt::Dynamic& blendMode);
    static void drawTextOnImage(const DataPtr& img, const std::string& text, int x, int y, const std::shared_ptr<models::Font>& font);
    // Image alpha is scaled by one minus the mask's alpha where the mask,
    // placed at (x, y), lies.
    static void clearImageUsingMask(const DataPtr& dest, const DataPtr& mask, int x, int y);
    // The mask's alpha replaces the image's where the mask lies.
    static void retainImageUsingMask(const DataPtr& dest, const DataPtr& mask, int x, int y);
    static void flipImageHorizontal(const DataPtr& img);
    static void flipImageVertical(const DataPtr& img);
    // Never null: a request that starts outside the image, or has no size,
    // or one larger than an image may be, gives a 1 x 1 image.
    static DataPtr getSubImage(const DataPtr& img, int x, int y, int width, int height);
    // Null (traced) when the result would exceed BitmapData::MAX_PIXELS.
    static DataPtr resizeImage(const DataPtr& img, std::optional<double> xScale, std::optional<double> yScale, std::optional<bool> smoothing);
    // The current frame; scaled down by Engine::SCALE with autoscaled images.
    static DataPtr getImageForActor(const ActorPtr& a);
    // "assets/data/" + fileName through the asset library.
    static DataPtr getExternalImage(const std::string& fileName);
    // Without an HTTP client the load never completes.
    static void loadImageFromURL(const std::string& URL, const rt::FunctionPtr& onComplete);
    // width;height;Base64 of the ARGB bytes.
    static std::string imageToText(const DataPtr& img);
    // Null, with a trace, for a text that does not hold the image it claims.
    static DataPtr imageFromText(const std::string& text);
};

}  // namespace com::tessary::behavior
