#include "com/tessary/models/background/ColorBackground.h"

#include "framework/display/Graphics.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::background {

int ColorBackground::WHITE = -1;
int ColorBackground::TRANSPARENT = -2;

ColorBackground::ColorBackground(int color) : Resource(0, "Color Background", -1), bgColor(color == WHITE ? 0xFFFFFF : color) {}

void ColorBackground::draw(fw::Graphics* graphics, int, int, int w, int h) {
    if (bgColor == TRANSPARENT || !graphics) return;
    graphics->clear();
    graphics->beginFill(static_cast<std::uint32_t>(bgColor));
    graphics->drawRect(0, 0, w, h);
    graphics->endFill();
}

void ColorBackground::drawOn(const rt::ObjectPtr& graphics, int x, int y, int w, int h) {
    draw(std::dynamic_pointer_cast<fw::Graphics>(graphics).get(), x, y, w, h);
}

namespace {
const bool registered = rt::ClassBuilder<ColorBackground>("com.tessary.models.background.ColorBackground", "com.tessary.models.Resource")
                            .implements("com.tessary.models.Background")
                            .constructor<int>()
                            .staticField<&ColorBackground::WHITE>("WHITE")
                            .staticField<&ColorBackground::TRANSPARENT>("TRANSPARENT")
                            .field<&ColorBackground::bgColor>("bgColor")
                            .method<&ColorBackground::loadGraphics>("loadGraphics")
                            .method<&ColorBackground::unloadGraphics>("unloadGraphics")
                            .method<&ColorBackground::update>("update")
                            .method<&ColorBackground::drawOn>("draw")
                            .done();
}

}  // namespace com::tessary::models::background
