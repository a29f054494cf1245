/*
 * Loads, tiles, unloads and reloads the frame images of a background, and exposes its fields to
 * scripts by name. The field img doubles as working storage: loadGraphics puts each frame there,
 * lets drawRepeated replace it with a tiled copy, and collects it again. The flag graphicsLoaded
 * makes a second load or a second unload do nothing. Scripts see frames and durations as copied
 * arrays, so they must assign a whole array to change them.
 */
#include "com/tessary/models/background/ImageBackground.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "framework/assets/Assets.h"
#include "framework/display/BitmapData.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::tessary::models::background {

ImageBackground::ImageBackground(int ID, int atlasID, std::string name, std::vector<int> durations,
                                 double parallaxX, double parallaxY, bool repeats)
    : Resource(ID, std::move(name), atlasID),
      durations(std::move(durations)),
      parallaxX(parallaxX),
      parallaxY(parallaxY),
      repeats(repeats) {
    // While this constructor runs, the call reaches ImageBackground's own loadGraphics, even when
    // a derived object is being built. It reads durations, ID and repeats, which are already set
    // by now.
    if (isAtlasActive()) loadGraphics();
    // Cleared even after a tiled load, so the first layer load tiles again.
    repeated = false;
}

std::string ImageBackground::framePath(int frame) const {
    return "assets/graphics/" + Engine::IMG_BASE + "/background-" + std::to_string(ID) + "-" + std::to_string(frame) + ".png";
}

void ImageBackground::loadGraphics() {
    if (graphicsLoaded) return;
    std::vector<fw::BitmapDataPtr> loaded;
    // A background without durations is a still image and loads frame 0 alone.
    const int count = durations.empty() ? 1 : static_cast<int>(durations.size());
    for (int i = 0; i < count; ++i) {
        // Images that come back null are left out, so frames can end up shorter than durations.
        if (auto image = fw::Assets::getBitmapData(framePath(i), false)) loaded.push_back(std::move(image));
    }
    // The size to cover is the screen size times the graphics scale: 640 at scale 1.5 gives 960.
    const int sw = rt::Std::toInt(Engine::screenWidth * Engine::SCALE);
    const int sh = rt::Std::toInt(Engine::screenHeight * Engine::SCALE);
    frames.clear();
    for (auto& image : loaded) {
        if (repeats) {
            // drawRepeated takes its input from img and leaves its result there, so each frame has
            // to pass through that field.
            img = image;
            drawRepeated(nullptr, sw, sh);
            frames.push_back(img);
        } else {
            frames.push_back(image);
        }
    }
    // The loop leaves the last tiled frame in img, so it is set back to the first one, or to null
    // when no image was found.
    img = frames.empty() ? nullptr : frames[0];
    // Set even when nothing was found, so missing files are not looked up again until
    // unloadGraphics clears the flag.
    graphicsLoaded = true;
}

void ImageBackground::unloadGraphics() {
    if (!graphicsLoaded) return;
    img = std::make_shared<fw::BitmapData>(1, 1, true, 0xFFFFFFFF);
    currFrame = 0;
    repeated = false;
    // All entries share the one placeholder. Without durations the list becomes empty, though img
    // still holds the placeholder.
    frames.assign(durations.size(), img);
    graphicsLoaded = false;
}

void ImageBackground::reloadGraphics(int part) {
    Resource::reloadGraphics(part);
    auto engine = Engine::engine;
    if (!engine) return;
    // Copied: a reload may run script-visible code that changes the list.
    auto layers = engine->backgroundLayers;
    for (auto& l : layers) {
        auto layer = std::dynamic_pointer_cast<scene::layers::BackgroundLayer>(l);
        // Compared by identity, so a layer showing another background object is left alone even if
        // the two share an ID.
        if (layer && layer->model.get() == this) layer->reload(layer->resourceID);
    }
}

void ImageBackground::drawRepeated(const rt::ObjectPtr&, int w, int h) {
    if (!img) return;
    // 64-bit sizes keep the rounding and the product tw * th below from overflowing an int.
    const std::int64_t iw = img->get_width();
    const std::int64_t ih = img->get_height();
    std::int64_t tw = std::max<std::int64_t>(w, 0), th = std::max<std::int64_t>(h, 0);
    const bool wasTiling = drawnByTiling;
    drawnByTiling = false;
    // An image that already covers both sides is kept as it is. An empty one is skipped too, since
    // the remainders below would divide by zero.
    if ((iw < tw || ih < th) && iw > 0 && ih > 0) {
        // Rounds up to the next multiple, adding a whole tile when already one.
        if (tw > iw) tw = tw + (iw - tw % iw);
        // With a 100 pixel tile, 250 becomes 250 + (100 - 50) = 300, and 200 becomes 200 + (100 -
        // 0) = 300.
        if (th > ih) th = th + (ih - th % ih);
        // A side the image already covers takes the image's own size: 100 x 600 tiled over 250 x
        // 480 gives 300 x 600.
        tw = std::max(tw, iw);
        th = std::max(th, ih);
        // The pixel limit is tested first, then the decoded size at four bytes a pixel.
        if (!fw::BitmapData::fitsPixelLimit(static_cast<std::uint64_t>(tw), static_cast<std::uint64_t>(th)) ||
            static_cast<std::uint64_t>(tw * th) * 4 > fw::BitmapData::MAX_DECODED_BYTES) {
            // Traced only if the previous call did not end this way, so a run of oversized frames
            // reports once.
            if (!wasTiling)
                RT_TRACE("com.tessary.models.background.ImageBackground",
                     "Background " + name + " (" + std::to_string(ID) + ") repeated over " + std::to_string(tw) + " x " +
                         std::to_string(th) + " pixels would pass a picture's limit; its layer repeats it as it draws");
            drawnByTiling = true;
            repeated = true;
            return;
        }
        auto tiled = std::make_shared<fw::BitmapData>(static_cast<int>(tw), static_cast<int>(th), true, 0xFFFFFFFF);
        auto source = std::make_shared<fw::Rectangle>(0, 0, iw, ih);
        // The inclusive bounds go one row and one column past the end. For th = 600 and ih = 300,
        // r reaches 2 and that copy starts at 600, wholly below the image.
        for (std::int64_t r = 0; r <= th / ih; ++r) {
            for (std::int64_t c = 0; c <= tw / iw; ++c) {
                tiled->copyPixels(img, source, std::make_shared<fw::Point>(c * iw, r * ih));
            }
        }
        img = tiled;
    }
    repeated = true;
}

namespace {

rt::Dynamic getFrames(rt::Object& self) {
    auto list = rt::Array::make();
    for (const auto& frame : static_cast<ImageBackground&>(self).frames) list->push(frame ? rt::Dynamic(frame) : rt::Dynamic());
    return list;
}
rt::Dynamic setFrames(rt::Object& self, const rt::Dynamic& value) {
    auto& frames = static_cast<ImageBackground&>(self).frames;
    frames.clear();
    // The old frames are gone by now, so a value that is not an array leaves the list empty.
    if (auto list = value.as<rt::Array>())
        for (const auto& item : list->items()) frames.push_back(item.as<fw::BitmapData>());
    return getFrames(self);
}
rt::Dynamic getDurations(rt::Object& self) {
    auto list = rt::Array::make();
    for (int d : static_cast<ImageBackground&>(self).durations) list->push(d);
    return list;
}
rt::Dynamic setDurations(rt::Object& self, const rt::Dynamic& value) {
    auto& durations = static_cast<ImageBackground&>(self).durations;
    durations.clear();
    if (auto list = value.as<rt::Array>())
        for (const auto& item : list->items()) durations.push_back(item.toInt());
    return getDurations(self);
}
// Image backgrounds draw nothing themselves; by name the call is accepted.
rt::Dynamic callDraw(rt::Object*, std::vector<rt::Dynamic>&) { return {}; }

const bool registered =
    rt::ClassBuilder<ImageBackground>("com.tessary.models.background.ImageBackground", "com.tessary.models.Resource")
        .implements("com.tessary.models.Background")
        .field<&ImageBackground::currFrame>("currFrame")
        .field<&ImageBackground::currTime>("currTime")
        .field<&ImageBackground::img>("img")
        .fieldAdapter("frames", rt::FieldType::Object, &getFrames, &setFrames)
        .fieldAdapter("durations", rt::FieldType::Object, &getDurations, &setDurations)
        .field<&ImageBackground::parallaxX>("parallaxX")
        .field<&ImageBackground::parallaxY>("parallaxY")
        .field<&ImageBackground::repeats>("repeats")
        .field<&ImageBackground::repeated>("repeated")
        .field<&ImageBackground::drawnByTiling>("drawnByTiling")
        .field<&ImageBackground::graphicsLoaded>("graphicsLoaded")
        .method<&ImageBackground::loadGraphics>("loadGraphics")
        .method<&ImageBackground::unloadGraphics>("unloadGraphics")
        .method<&ImageBackground::reloadGraphics>("reloadGraphics")
        .method<&ImageBackground::drawRepeated>("drawRepeated")
        .method<&ImageBackground::update>("update")
        .methodAdapter("draw", 5, &callDraw)
        .done();
}

}  // namespace com::tessary::models::background
