#include "com/tessary/models/background/GradientBackground.h"

#include "framework/display/Graphics.h"
#include "framework/geom/Matrix.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

#include <numbers>

namespace com::tessary::models::background {

GradientBackground::GradientBackground(int topColor, int bottomColor)
    : Resource(0, "Gradient Background", -1), topColor(topColor), bottomColor(bottomColor) {}

void GradientBackground::draw(fw::Graphics* graphics, int, int, int w, int h) {
    if (!graphics) return;
    graphics->clear();
    auto box = std::make_shared<fw::Matrix>();
    box->createGradientBox(w, h, std::numbers::pi / 2, 0, 0);
    graphics->beginGradientFill(fw::Graphics::LINEAR, rt::Array::of({rt::Dynamic(topColor), rt::Dynamic(bottomColor)}),
                                rt::Array::of({rt::Dynamic(100), rt::Dynamic(100)}), rt::Array::of({rt::Dynamic(0), rt::Dynamic(255)}),
                                box, fw::Graphics::PAD);
    graphics->drawRect(0, 0, w, h);
    graphics->endFill();
}

void GradientBackground::drawOn(const rt::ObjectPtr& graphics, int x, int y, int w, int h) {
    draw(std::dynamic_pointer_cast<fw::Graphics>(graphics).get(), x, y, w, h);
}

namespace {
const bool registered =
    rt::ClassBuilder<GradientBackground>("com.tessary.models.background.GradientBackground", "com.tessary.models.Resource")
        .implements("com.tessary.models.Background")
        .constructor<int, int>()
        .field<&GradientBackground::topColor>("topColor")
        .field<&GradientBackground::bottomColor>("bottomColor")
        .method<&GradientBackground::loadGraphics>("loadGraphics")
        .method<&GradientBackground::unloadGraphics>("unloadGraphics")
        .method<&GradientBackground::reloadGraphics>("reloadGraphics")
        .method<&GradientBackground::update>("update")
        .method<&GradientBackground::drawOn>("draw")
        .done();
}

}  // namespace com::tessary::models::background
