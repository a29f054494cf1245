/*
 * Fills a scene's backdrop with one flat colour, or draws nothing when the colour is the
 * transparent marker.
 */
#include "com/tessary/models/background/ColorBackground.h"

#include "framework/display/Graphics.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::background {

// `WHITE` is a marker rather than a colour, so it is swapped for the real value 0xFFFFFF.
ColorBackground::ColorBackground(int color)
    : Resource(0, "Color Background", -1), bgColor(color == WHITE ? 0xFFFFFF : color) {}

void ColorBackground::draw(fw::Graphics* graphics, int, int, int w, int h) {
    // Returns before the clear, so a transparent background leaves earlier drawing untouched.
    if (!graphics || bgColor == TRANSPARENT) return;
    graphics->clear();
    graphics->beginFill(static_cast<std::uint32_t>(bgColor), 1);
    // Starts at the origin whatever position was passed.
    graphics->drawRect(0, 0, w, h);
    graphics->endFill();
}

namespace {
const bool registered =
    rt::ClassBuilder<ColorBackground>("com.tessary.models.background.ColorBackground", "com.tessary.models.Resource")
        .constructor<int>()
        .field<&ColorBackground::bgColor>("bgColor")
        .staticField<&ColorBackground::WHITE>("WHITE")
        .staticField<&ColorBackground::TRANSPARENT>("TRANSPARENT")
        .method<&ColorBackground::update>("update")
        .done();
}

}  // namespace com::tessary::models::background
