/*
 * Does the work behind the scripts' image calls on two kinds of object: display instances that sit
 * among a parent's children, and raw pixel data. Attaching puts an image both into the parent's
 * children and into its attachedImages list, and removal undoes both. Reordering goes through
 * moveTo, tweens through tweenImage and scaled results through blankImage, so the rules for range,
 * easing and size each have one home. Several pixel functions fill the shared Script::dummyPoint
 * and Script::dummyRect just before use, so values left there last only until the next such call.
 */
#include "com/tessary/behavior/ScriptImages.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/graphics/BitmapWrapper.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/Font.h"
#include "com/tessary/models/scene/Layer.h"
#include "framework/assets/Assets.h"
#include "framework/display/BitmapData.h"
#include "framework/display/BlendMode.h"
#include "framework/geom/Matrix.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "framework/net/Loader.h"
#include "framework/tween/Actuate.h"
#include "framework/tween/Linear.h"
#include "framework/utils/ByteArray.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

#include <charconv>
#include <cstdint>

namespace com::tessary::behavior {

namespace {

// Traces name Script, the class whose statics scripts call, not the class that does the work.
constexpr const char* kClass = "com.tessary.behavior.Script";
using fw::BitmapData;
using graphics::BitmapWrapper;

fw::DisplayObjectPtr asChild(const ScriptImages::ImagePtr& img) { return img; }

// The container an image is shown in, or null.
std::shared_ptr<fw::DisplayObjectContainer> parentOf(const ScriptImages::ImagePtr& img) { return img ? img->get_parent() : nullptr; }

// Placement step shared by the three attach functions, run once the image has its parent.
// Smoothing is overwritten with Config::antialias on each attach, so a value set on the image
// beforehand does not last.
void placeAttached(BitmapWrapper& img, int x, int y) {
    img.set_imgX(x);
    img.set_imgY(y);
    img.set_smoothing(Config::antialias);
}

// Takes the owner's field by reference, so an array made here on first use stays in that field and
// later attaches push to the same one.
rt::ArrayPtr& listOf(rt::ArrayPtr& list) {
    if (!list) list = rt::Array::make();
    return list;
}

// The single range check for reordering. With 3 children the valid indices are 0 to 2, so a
// request for -1 or 3 leaves the order alone, and callers can pass an index one step too far.
void moveTo(const ScriptImages::ImagePtr& img, int index) {
    auto parent = parentOf(img);
    if (parent && index >= 0 && index < parent->get_numChildren()) parent->setChildIndex(img, index);
}

// Starts a tween of the named properties. Callers dereference img first, so a null image has
// already raised before this point. followPosition is for tweens that write imgX and imgY: it has
// updatePosition called on every update.
void tweenImage(const ScriptImages::ImagePtr& img, std::optional<double> duration, const rt::Dynamic& easing, const fw::TweenProperties& to,
                bool followPosition = false) {
    fw::TweenOptions options;
    options.ease = easing.isNull() ? fw::Linear::easeNone() : easing;
    if (followPosition) {
        // The callback holds the image weakly, so this closure does not keep it alive; once the
        // image is gone, an update does nothing.
        std::weak_ptr<BitmapWrapper> weak = img;
        options.onUpdate = rt::Dynamic(rt::makeClosure("updatePosition", 0, [weak](std::vector<rt::Dynamic>&) {
            if (auto shown = weak.lock()) shown->updatePosition();
            return rt::Dynamic();
        }));
    }
    fw::Actuate::tween(img, duration.value_or(1.0), to, options);
}

// A new transparent image filled with 0, or null (traced) past the
// framework's size limit, so a script cannot ask for gigabytes.
std::shared_ptr<BitmapData> blankImage(int width, int height, const char* what) {
    // A negative size counts as 0, since a direct cast would turn it into a huge unsigned number.
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 unsigned bits and pass
    // the limit.
    if (static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0)) > BitmapData::MAX_PIXELS) {
        RT_TRACE(kClass, std::string(what) + ": an image of " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels is larger than allowed; nothing made.");
        return nullptr;
    }
    return std::make_shared<BitmapData>(width, height, true, 0);
}

// The image's pixels mirrored in place; exact, so two flips give it back.
void mirror(BitmapData& img, bool horizontal) {
    const int w = img.get_width(), h = img.get_height();
    auto& px = img.mutablePixels();
    // A pixel store shorter than the stated size is left as it is, because the indices below are
    // computed from w and h alone.
    if (px.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
    // Only half of the rows or columns is walked; going over all of them would swap each pair
    // twice and restore the original. The middle of an odd size stays put: with w = 5, columns 0
    // and 1 swap with 4 and 3, and column 2 is not touched.
    for (int y = 0; y < (horizontal ? h : h / 2); ++y) {
        for (int x = 0; x < (horizontal ? w / 2 : w); ++x) {
            const std::size_t a = static_cast<std::size_t>(y) * w + x;
            const std::size_t b = horizontal ? static_cast<std::size_t>(y) * w + (w - 1 - x) : static_cast<std::size_t>(h - 1 - y) * w + x;
            std::swap(px[a], px[b]);
        }
    }
}

// The whole text must be a number from 1 up to the largest int. "12" passes; an empty text, "12x",
// "+12", " 12", "0" and "-3" are refused, as is a number too large for int. out may already hold a
// parsed value when the result is false, so use it only after true.
bool parseSize(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out > 0;
}

}  // namespace

// ---- image instances ----

void ScriptImages::attachImageToActor(const ImagePtr& img, const ActorPtr& actor, int x, int y, std::optional<int> pos) {
    // The child list and attachedImages are reached through models::Actor, so a scene actor of
    // another class is ignored just like null.
    auto a = std::dynamic_pointer_cast<models::Actor>(actor);
    if (!img || !a) return;
    fw::DisplayObjectContainer& children = *a;
    children.addChild(asChild(img));
    // A missing pos counts as MIDDLE. Only BACK moves the image; any other value leaves it in
    // front, where addChild put it.
    if (pos.value_or(Script::MIDDLE) == Script::BACK) children.setChildIndex(img, 0);
    // Handed over before placeAttached, so the anchor is in place when the position setters run.
    // An actor without an anchor leaves the image with the one it had.
    if (a->cacheAnchor) img->cacheParentAnchor = a->cacheAnchor;
    placeAttached(*img, x, y);
    listOf(a->attachedImages)->push(rt::Dynamic(img));
}

void ScriptImages::attachImageToLayer(const ImagePtr& img, const LayerPtr& layer, int x, int y, std::optional<int> pos) {
    if (!img || !layer) return;
    fw::DisplayObjectContainer& children = *layer;
    // Same meaning of pos as for actors, but BACK inserts at index 0 at once, so no reordering
    // step follows.
    if (pos.value_or(Script::MIDDLE) == Script::BACK) {
        children.addChildAt(asChild(img), 0);
    } else {
        children.addChild(asChild(img));
    }
    listOf(layer->attachedImages)->push(rt::Dynamic(img));
    placeAttached(*img, x, y);
}

void ScriptImages::attachImageToHUD(const ImagePtr& img, int x, int y) {
    // Without an engine, or when hudLayer is not a Layer, hud is null and nothing is attached.
    auto hud = Engine::engine ? std::dynamic_pointer_cast<models::scene::Layer>(Engine::engine->hudLayer) : nullptr;
    if (!img || !hud) return;
    static_cast<fw::DisplayObjectContainer&>(*hud).addChild(asChild(img));
    listOf(hud->attachedImages)->push(rt::Dynamic(img));
    placeAttached(*img, x, y);
}

// Takes the image off its actor's or layer's attachedImages list, then out of the children. The
// HUD is a Layer as well, so its images go through the second branch. Any other container just
// loses the child, and an image without a parent is left alone.
void ScriptImages::removeImage(const ImagePtr& img) {
    auto parent = parentOf(img);
    if (!parent) return;
    if (auto actor = std::dynamic_pointer_cast<models::Actor>(parent)) {
        if (actor->attachedImages) actor->attachedImages->remove(rt::Dynamic(img));
    } else if (auto layer = std::dynamic_pointer_cast<models::scene::Layer>(parent)) {
        if (layer->attachedImages) layer->attachedImages->remove(rt::Dynamic(img));
    }
    parent->removeChild(img);
}

int ScriptImages::getOrderForImage(const ImagePtr& img) {
    auto parent = parentOf(img);
    return parent ? parent->getChildIndex(img) : -1;
}

void ScriptImages::setOrderForImage(const ImagePtr& img, int order) { moveTo(img, order); }

// One step towards the back, so index 2 becomes 1. At index 0 the target is -1, which moveTo
// ignores.
void ScriptImages::bringImageBack(const ImagePtr& img) { moveTo(img, getOrderForImage(img) - 1); }

void ScriptImages::bringImageForward(const ImagePtr& img) {
    // An image without a parent has order -1 and stops at this test. The frontmost of 3 images
    // asks for index 3, which moveTo ignores.
    if (getOrderForImage(img) >= 0) moveTo(img, getOrderForImage(img) + 1);
}

void ScriptImages::bringImageToBack(const ImagePtr& img) { moveTo(img, 0); }

void ScriptImages::bringImagetoFront(const ImagePtr& img) {
    if (auto parent = parentOf(img)) moveTo(img, parent->get_numChildren() - 1);
}

void ScriptImages::setXForImage(const ImagePtr& img, double value) {
    if (img) img->set_imgX(value);
}

void ScriptImages::setYForImage(const ImagePtr& img, double value) {
    if (img) img->set_imgY(value);
}

void ScriptImages::setOriginForImage(const ImagePtr& img, double x, double y) { rt::ScriptError::deref(img).setOrigin(x, y); }

void ScriptImages::moveImageTo(const ImagePtr& img, double x, double y, std::optional<double> duration, const rt::Dynamic& easing) {
    // Called for its null check alone: a null image raises here, before any tween options are
    // built. The other tween functions do the same.
    rt::ScriptError::deref(img);
    tweenImage(img, duration, easing, {{"imgX", x}, {"imgY", y}}, true);
}

void ScriptImages::moveImageBy(const ImagePtr& img, double dx, double dy, std::optional<double> duration, const rt::Dynamic& easing) {
    const BitmapWrapper& shown = rt::ScriptError::deref(img);
    // The end point is fixed from the position at the time of the call. An image at 100 moved by
    // 20 aims for 120; a second call made halfway, at 110, aims for 130 and not 140.
    moveImageTo(img, shown.imgX + dx, shown.imgY + dy, duration, easing);
}

void ScriptImages::spinImageTo(const ImagePtr& img, double angle, std::optional<double> duration, const rt::Dynamic& easing) {
    rt::ScriptError::deref(img);
    tweenImage(img, duration, easing, {{"rotation", angle}});
}

void ScriptImages::spinImageBy(const ImagePtr& img, double angle, std::optional<double> duration, const rt::Dynamic& easing) {
    // Like moveImageBy, this adds to the rotation at the moment of the call, so overlapping spins
    // do not add up to their full sum.
    spinImageTo(img, rt::ScriptError::deref(img).get_rotation() + angle, duration, easing);
}

void ScriptImages::growImageTo(const ImagePtr& img, std::optional<double> scaleX, std::optional<double> scaleY, std::optional<double> duration,
                               const rt::Dynamic& easing) {
    rt::ScriptError::deref(img);
    // A missing scale means 1, not the current scale. With Engine::SCALE at 2, scaleX 1.5 and no
    // scaleY end at display scales 3 and 2.
    tweenImage(img, duration, easing, {{"scaleX", scaleX.value_or(1.0) * Engine::SCALE}, {"scaleY", scaleY.value_or(1.0) * Engine::SCALE}});
}

void ScriptImages::fadeImageTo(const ImagePtr& img, double value, std::optional<double> duration, const rt::Dynamic& easing) {
    rt::ScriptError::deref(img);
    tweenImage(img, duration, easing, {{"alpha", value}});
}

void ScriptImages::setFilterForImage(const ImagePtr& img, const rt::ObjectPtr& filter) {
    if (!img || !img->img) return;
    // The old filters are copied into a new array, followed by the new one, and the result is
    // assigned through set_filters. The array that get_filters returned is not altered.
    auto filters = rt::Array::make();
    if (auto old = img->img->get_filters())
        for (const rt::Dynamic& f : old->items()) filters->push(f);
    filters->push(rt::Dynamic(filter));
    img->img->set_filters(filters);
}

void ScriptImages::clearFiltersForImage(const ImagePtr& img) {
    if (img && img->img) img->img->set_filters(rt::Array::make());
}

// ---- image data ----

void ScriptImages::clearImage(const DataPtr& img) {
    // Colour 0 has zero alpha too, so an image with an alpha channel becomes transparent rather
    // than black.
    if (img) img->fillRect(img->get_rect(), 0);
}

void ScriptImages::clearImagePartially(const DataPtr& img, int x, int y, int width, int height) {
    if (img) img->fillRect(std::make_shared<fw::Rectangle>(x, y, width, height), 0);
}

void ScriptImages::fillImage(const DataPtr& img, int color) {
    // The OR adds full alpha to the script's colour: 0x3366FF becomes 0xFF3366FF. Without it the
    // fill would carry alpha 0.
    if (img) img->fillRect(img->get_rect(), static_cast<std::uint32_t>(color) | 0xFF000000u);
}

int ScriptImages::imageGetPixel(const DataPtr& img, int x, int y) { return img ? img->getPixel(x, y) : 0; }

void ScriptImages::imageSetPixel(const DataPtr& img, int x, int y, int color) {
    if (img) img->setPixel(x, y, static_cast<std::uint32_t>(color));
}

void ScriptImages::imageSwapColor(const DataPtr& img, int oldColor, int newColor) {
    if (!img) return;
    // The mask 0xFFFFFFFF makes the comparison cover alpha as well as colour, so a pixel of
    // oldColor with alpha 0x80 stays as it is.
    img->threshold(img, img->get_rect(), std::make_shared<fw::Point>(0, 0), "==", static_cast<std::uint32_t>(oldColor) | 0xFF000000u,
                   static_cast<std::uint32_t>(newColor) | 0xFF000000u, 0xFFFFFFFFu, false);
}

void ScriptImages::filterImage(const DataPtr& img, const rt::ObjectPtr& filter) {
    if (img) img->applyFilter(img, img->get_rect(), std::make_shared<fw::Point>(0, 0), filter);
}

void ScriptImages::drawImageOnImage(const DataPtr& source, const DataPtr& dest, int x, int y, const rt::Dynamic& blendMode) {
    if (!source || !dest) return;
    Script::dummyPoint->x = x;
    Script::dummyPoint->y = y;
    // Null is tested first, so codeOf is only asked about a mode that was given. A null mode is
    // not treated as normal: it goes on to draw, which takes its position from the matrix and not
    // from dummyPoint.
    if (!blendMode.isNull() && fw::BlendMode::codeOf(blendMode) == fw::BlendMode::NORMAL) {
        dest->copyPixels(source, source->get_rect(), Script::dummyPoint, nullptr, nullptr, true);
        return;
    }
    auto m = std::make_shared<fw::Matrix>();
    m->translate(x, y);
    dest->draw(source, m, nullptr, blendMode);
}

void ScriptImages::drawTextOnImage(const DataPtr& img, const std::string& text, int x, int y, const std::shared_ptr<models::Font>& font) {
    if (!img || !font || !font->font) return;
    double scale = font->fontScale;
    // Brings the text down to the size of autoscaled image data, which getImageForActor reduces by
    // the same factor: a fontScale of 2 with Engine::SCALE at 2 is drawn at 1.
    if (Config::autoscaleImages) scale /= Engine::SCALE;
    font->font->renderToImg(img, text, 0, 1.0, x, y, font->letterSpacing, scale, 0, false);
}

void ScriptImages::clearImageUsingMask(const DataPtr& dest, const DataPtr& mask, int x, int y) {
    BitmapData& image = rt::ScriptError::deref(dest);
    const BitmapData& erase = rt::ScriptError::deref(mask);
    const int w = image.get_width(), h = image.get_height(), mw = erase.get_width(), mh = erase.get_height();
    const auto& mp = erase.pixels();
    auto& px = image.mutablePixels();
    if (mp.size() < static_cast<std::size_t>(mw) * mh || px.size() < static_cast<std::size_t>(w) * h) return;
    // What the erase blend does: the image keeps (1 - mask alpha) of its own.
    for (int my = std::max(0, -y); my < mh && my + y < h; ++my) {
        // Both loops cover only the overlap of mask and image. With x = -3, a mask 10 wide and an
        // image 5 wide, mx runs from 3 to 7 and lands on image columns 0 to 4.
        for (int mx = std::max(0, -x); mx < mw && mx + x < w; ++mx) {
            const std::uint32_t m = mp[static_cast<std::size_t>(my) * mw + mx] >> 24;
            // Alpha would come out unchanged here, but the assignment below would also zero the
            // colour of pixels that were already transparent.
            if (m == 0) continue;
            std::uint32_t& p = px[static_cast<std::size_t>(my + y) * w + (mx + x)];
            // Adding 127 rounds the division to the nearest integer. Image alpha 200 under mask
            // alpha 128 gives (200 * 127 + 127) / 255 = 100, where plain division would give 99.
            const std::uint32_t a = ((p >> 24) * (255 - m) + 127) / 255;
            // A pixel that fades out completely loses its colour bits as well and equals a blank
            // one; otherwise the colour is kept and only alpha changes.
            p = a == 0 ? 0 : (a << 24) | (p & 0xFFFFFFu);
        }
    }
}

void ScriptImages::retainImageUsingMask(const DataPtr& dest, const DataPtr& mask, int x, int y) {
    // Both images are checked before the shared point is written, so a null one raises without
    // side effects.
    rt::ScriptError::deref(dest);
    rt::ScriptError::deref(mask);
    Script::dummyPoint->x = x;
    Script::dummyPoint->y = y;
    dest->copyChannel(mask, mask->get_rect(), Script::dummyPoint, BitmapData::ALPHA, BitmapData::ALPHA);
}

void ScriptImages::flipImageHorizontal(const DataPtr& img) { mirror(rt::ScriptError::deref(img), true); }

void ScriptImages::flipImageVertical(const DataPtr& img) { mirror(rt::ScriptError::deref(img), false); }

ScriptImages::DataPtr ScriptImages::getSubImage(const DataPtr& img, int x, int y, int width, int height) {
    // Only the starting corner has to lie inside the image. An area running past the edge still
    // counts: x = 90 with width 20 on an image 100 wide gives a part 20 wide.
    const bool valid = img && x >= 0 && y >= 0 && width > 0 && height > 0 && x < img->get_width() && y < img->get_height();
    // The casts rely on valid, which has already established that both sizes are positive.
    if (valid && static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= BitmapData::MAX_PIXELS) {
        auto part = std::make_shared<BitmapData>(width, height);
        Script::dummyRect->x = x;
        Script::dummyRect->y = y;
        Script::dummyRect->width = width;
        Script::dummyRect->height = height;
        Script::dummyPoint->x = 0;
        Script::dummyPoint->y = 0;
        part->copyPixels(img, Script::dummyRect, Script::dummyPoint);
        return part;
    }
    // Only an oversized request is traced; one that is not valid gets the 1 x 1 image silently.
    if (valid) RT_TRACE(kClass, "getSubImage: " + std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than allowed.");
    return std::make_shared<BitmapData>(1, 1);
}

ScriptImages::DataPtr ScriptImages::resizeImage(const DataPtr& img, std::optional<double> xScale, std::optional<double> yScale,
                                                std::optional<bool> smoothing) {
    const BitmapData& source = rt::ScriptError::deref(img);
    const double sx = xScale.value_or(1.0), sy = yScale.value_or(1.0);
    // The size is worked out before anything is drawn: a 100 x 40 image scaled by 0.5 and 2 needs
    // 50 x 80. The matrix below uses the same two factors, so the drawing fills the result.
    auto result = blankImage(rt::Dynamic(source.get_width() * sx).toInt(), rt::Dynamic(source.get_height() * sy).toInt(), "resizeImage");
    if (!result) return nullptr;
    if (sx == 1 && sy == 1) {
        // Unscaled: an exact copy, without a trip through the renderer.
        result->copyPixels(img, img->get_rect(), std::make_shared<fw::Point>(0, 0));
        return result;
    }
    auto m = std::make_shared<fw::Matrix>();
    m->scale(sx, sy);
    result->draw(img, m, nullptr, rt::Dynamic(), nullptr, smoothing.value_or(true));
    return result;
}

ScriptImages::DataPtr ScriptImages::getImageForActor(const ActorPtr& a) {
    rt::ScriptError::deref(a);
    auto actor = std::dynamic_pointer_cast<models::Actor>(a);
    // The check above raises only for null. An actor that is not a models::Actor gives a null
    // image instead, as does one without a current frame.
    DataPtr frame = actor ? actor->getCurrentImage() : nullptr;
    // Without autoscaling the caller gets the very object getCurrentImage returned; otherwise it
    // gets a new image, so drawing on the result does not reach the frame.
    if (!frame || !Config::autoscaleImages) return frame;
    // With Engine::SCALE at 2, a 64 x 32 frame becomes 32 x 16, and the matrix shrinks the drawing
    // by the same factor.
    auto result = blankImage(rt::Dynamic(frame->get_width() / Engine::SCALE).toInt(), rt::Dynamic(frame->get_height() / Engine::SCALE).toInt(),
                             "getImageForActor");
    if (!result) return nullptr;
    auto m = std::make_shared<fw::Matrix>();
    m->scale(1 / Engine::SCALE, 1 / Engine::SCALE);
    result->draw(frame, m);
    return result;
}

ScriptImages::DataPtr ScriptImages::getExternalImage(const std::string& fileName) { return fw::Assets::getBitmapData("assets/data/" + fileName); }

void ScriptImages::loadImageFromURL(const std::string& URL, const rt::FunctionPtr& onComplete) {
    auto loader = std::make_shared<fw::Loader>();
    // The listener is added before load is called, so a load that finishes at once is not missed.
    loader->contentLoaderInfo->addEventListener("complete", rt::makeClosure("onImageLoaded", 1, [onComplete](std::vector<rt::Dynamic>& args) {
        // The loaded content's image, read by name off the event's target.
        rt::ObjectPtr event = args[0].as<rt::Object>();
        rt::Dynamic target = event ? event->getFieldByName("target") : rt::Dynamic();
        rt::ObjectPtr info = target.as<rt::Object>();
        rt::ObjectPtr content = info ? info->getFieldByName("content").as<rt::Object>() : nullptr;
        // onComplete is called even when the event, its target or the content is missing; it then
        // receives null, so scripts have to expect that.
        if (onComplete) onComplete->call({content ? content->getFieldByName("bitmapData") : rt::Dynamic()});
        return rt::Dynamic();
    }));
    loader->load(std::make_shared<fw::URLRequest>(URL));
}

std::string ScriptImages::imageToText(const DataPtr& img) {
    const BitmapData& image = rt::ScriptError::deref(img);
    // Four bytes for each pixel of the full rectangle: a 2 x 1 image gives "2;1;" followed by the
    // Base64 form of 8 bytes.
    auto bytes = std::make_shared<fw::ByteArray>(image.getPixels(image.get_rect()));
    return std::to_string(image.get_width()) + ";" + std::to_string(image.get_height()) + ";" + ScriptValues::toBase64(bytes);
}

ScriptImages::DataPtr ScriptImages::imageFromText(const std::string& text) {
    // Everything is checked against the text before memory is taken for
    // the image: the text may come from a save slot.
    const std::string_view all(text);
    const std::size_t first = all.find(';');
    // A missing first semicolon makes second npos too, so one test on second covers both.
    const std::size_t second = first == std::string_view::npos ? first : all.find(';', first + 1);
    int width = 0, height = 0;
    // The order matters: the pieces are cut out only once both semicolons are known to exist.
    if (second == std::string_view::npos || !parseSize(all.substr(0, first), width) || !parseSize(all.substr(first + 1, second - first - 1), height)) {
        RT_TRACE(kClass, std::string("imageFromText: the text does not start with a width and a height; no image."));
        return nullptr;
    }
    // Both sizes are positive ints, so their product stays below 2 to the 62nd and cannot overflow
    // 64 bits.
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::string_view data = all.substr(second + 1);
    const std::size_t last = data.find(';');
    // Anything from a third semicolon on is ignored, so "2;1;DATA;more" decodes DATA alone.
    const std::string_view encoded = last == std::string_view::npos ? data : data.substr(0, last);
    // Base64 needs at least 4 characters for every 3 bytes.
    const bool sizeOk = pixels <= BitmapData::MAX_PIXELS;
    // The smallest length is counted without padding and rounded up: 2 pixels are 8 bytes and need
    // (2 * 16 + 2) / 3 = 11 characters. sizeOk is tested first, so the multiplication only runs on
    // a pixel count within the limit.
    if (!sizeOk || encoded.size() < (pixels * 4 * 4 + 2) / 3) {
        RT_TRACE(kClass, "imageFromText: the text does not hold " + std::to_string(width) + " x " + std::to_string(height) + " pixels; no image.");
        return nullptr;
    }
    auto bytes = ScriptValues::fromBase64(std::string(encoded));
    // Enough characters do not prove enough bytes, so the decoded length is checked again before
    // the image is made. Surplus bytes are accepted.
    if (!bytes || static_cast<std::uint64_t>(bytes->length()) < pixels * 4) {
        RT_TRACE(kClass, "imageFromText: the text does not hold " + std::to_string(width) + " x " + std::to_string(height) + " pixels; no image.");
        return nullptr;
    }
    bytes->setPosition(0);
    auto image = std::make_shared<BitmapData>(width, height, true, 0);
    image->setPixels(image->get_rect(), bytes->bytes());
    return image;
}

void ScriptImages::declareStatics(rt::ClassBuilder<Script>& table) {
    using I = ScriptImages;
    // The strings are the names scripts call by, so they must stay as spelled, the small t in
    // bringImagetoFront included. Renaming a C++ function does not require changing its string.
    table.staticMethod<&I::attachImageToActor>("attachImageToActor")
        .staticMethod<&I::attachImageToLayer>("attachImageToLayer")
        .staticMethod<&I::attachImageToHUD>("attachImageToHUD")
        .staticMethod<&I::removeImage>("removeImage")
        .staticMethod<&I::getOrderForImage>("getOrderForImage")
        .staticMethod<&I::setOrderForImage>("setOrderForImage")
        .staticMethod<&I::bringImageBack>("bringImageBack")
        .staticMethod<&I::bringImageForward>("bringImageForward")
        .staticMethod<&I::bringImageToBack>("bringImageToBack")
        .staticMethod<&I::bringImagetoFront>("bringImagetoFront")
        .staticMethod<&I::setXForImage>("setXForImage")
        .staticMethod<&I::setYForImage>("setYForImage")
        .staticMethod<&I::setOriginForImage>("setOriginForImage")
        .staticMethod<&I::moveImageTo>("moveImageTo")
        .staticMethod<&I::moveImageBy>("moveImageBy")
        .staticMethod<&I::spinImageTo>("spinImageTo")
        .staticMethod<&I::spinImageBy>("spinImageBy")
        .staticMethod<&I::growImageTo>("growImageTo")
        .staticMethod<&I::fadeImageTo>("fadeImageTo")
        .staticMethod<&I::setFilterForImage>("setFilterForImage")
        .staticMethod<&I::clearFiltersForImage>("clearFiltersForImage")
        .staticMethod<&I::clearImage>("clearImage")
        .staticMethod<&I::clearImagePartially>("clearImagePartially")
        .staticMethod<&I::fillImage>("fillImage")
        .staticMethod<&I::imageGetPixel>("imageGetPixel")
        .staticMethod<&I::imageSetPixel>("imageSetPixel")
        .staticMethod<&I::imageSwapColor>("imageSwapColor")
        .staticMethod<&I::filterImage>("filterImage")
        .staticMethod<&I::drawImageOnImage>("drawImageOnImage")
        .staticMethod<&I::drawTextOnImage>("drawTextOnImage")
        .staticMethod<&I::clearImageUsingMask>("clearImageUsingMask")
        .staticMethod<&I::retainImageUsingMask>("retainImageUsingMask")
        .staticMethod<&I::flipImageHorizontal>("flipImageHorizontal")
        .staticMethod<&I::flipImageVertical>("flipImageVertical")
        .staticMethod<&I::getSubImage>("getSubImage")
        .staticMethod<&I::resizeImage>("resizeImage")
        .staticMethod<&I::getImageForActor>("getImageForActor")
        .staticMethod<&I::getExternalImage>("getExternalImage")
        .staticMethod<&I::loadImageFromURL>("loadImageFromURL")
        .staticMethod<&I::imageToText>("imageToText")
        .staticMethod<&I::imageFromText>("imageFromText");
}

}  // namespace com::tessary::behavior
