/*
 * Draws a two-colour gradient from top to bottom and registers the class by name for scripts. Each
 * draw clears the target, builds a fresh gradient box, then fills one rectangle from its origin;
 * the x and y arguments are ignored, so placing the result is left to the caller.
 */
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
    auto list = [](std::initializer_list<rt::Dynamic> values) {
        auto a = std::make_shared<rt::Array>();
        for (auto& v : values) a->push(v);
        return a;
    };
    // A gradient runs left to right by default. The quarter turn, pi / 2, makes it run downwards,
    // so ratio 0 puts topColor at y = 0 and ratio 255 puts bottomColor at y = h.
    auto box = std::make_shared<fw::Matrix>();
    box->createGradientBox(w, h, std::numbers::pi / 2, 0, 0);
    graphics->beginGradientFill("linear", list({topColor, bottomColor}), list({100, 100}), list({0, 255}), box, "pad");
    graphics->drawRect(0, 0, w, h);
    graphics->endFill();
}

namespace {
const bool registered = rt::ClassBuilder<GradientBackground>("com.tessary.models.background.GradientBackground",
                                                             "com.tessary.models.Resource")
                            .constructor<int, int>()
                            .field<&GradientBackground::topColor>("topColor")
                            .field<&GradientBackground::bottomColor>("bottomColor")
                            .method<&GradientBackground::update>("update")
                            .done();
}

}  // namespace com::tessary::models::background
