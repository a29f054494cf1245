/*
 * Lays out a grid of randomly placed centres once in start, then lets one tweened radius grow and
 * redraws every circle from it in draw. The base class supplies the screen size, the overlay
 * layer, the tween and the scene snapshot. Since draw reads the positions, graphics and bitmap
 * that start creates, start has to run first. The cleanup method takes the shape off the layer
 * again.
 */
#include "com/tessary/graphics/transitions/BubblesTransition.h"

#include "framework/display/BitmapData.h"
#include "framework/display/Shape.h"
#include "framework/geom/Point.h"
#include "framework/system/Random.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

#include <cmath>

namespace com::tessary::graphics::transitions {

BubblesTransition::BubblesTransition(std::optional<std::string> direction, double duration, std::optional<int> numBubbles,
                                     std::optional<std::uint32_t> color)
    : Transition(duration), color(color.value_or(0xFF000000)), numBubbles(numBubbles.value_or(50)) {
    this->direction = std::move(direction);
}

// For "in" the screen is coloured here already, because the circles have radius 0 and the scene
// must stay hidden until the first draw.
void BubblesTransition::start() {
    rect = std::make_shared<fw::Shape>();
    graphics = rect->get_graphics();
    screenWidth = static_cast<int>(screenW());
    screenHeight = static_cast<int>(screenH());
    if (direction == IN) colorRect(*graphics, color, 0, 0, screenWidth, screenHeight);
    drawBitmap = std::make_shared<fw::BitmapData>(screenWidth, screenHeight, true, 0xFFFFFFFF);

    // Square cells as near to numBubbles as fit the screen's shape. With no
    // row there is no cell size and no bubble (nor a division by zero rows).
    const double ratio = static_cast<double>(screenWidth) / screenHeight;
    const double perRatio = numBubbles / ratio;
    // A zero width makes the quotient infinite and a zero height makes it 0, and both end in no
    // rows. For 50 bubbles on 1000 by 600 the quotient is 30, whose root is cut to 5 rows.
    const int rows = std::isfinite(perRatio) && perRatio >= 1 ? static_cast<int>(std::sqrt(perRatio)) : 0;
    bubblePositions = rt::Array::make();
    endRadius = 0;
    if (rows > 0) {
        // Rounding down keeps the count within numBubbles: 5 rows at a ratio of 1.67 give 8
        // columns, so 40 bubbles with cells of 120.
        const int columns = static_cast<int>(rows * ratio);
        const double cell = static_cast<double>(screenHeight) / rows;
        // The columns can fall short of the width, which makes this negative and the left margin
        // positive: 8 cells of 120 on 1000 give -40, so the grid starts at x = 20 and is centred.
        const int xOverflow = static_cast<int>(columns * cell - screenWidth);
        const int yOverflow = static_cast<int>(rows * cell - screenHeight);
        const double left = -xOverflow * 0.5;
        double y = -yOverflow * 0.5;
        // Two numbers per bubble from the framework's random source, x then
        // y, drawn anew at every start; a centre may lie on its cell's right
        // or bottom edge.
        for (int row = 0; row < rows; ++row, y += cell) {
            double x = left;
            for (int column = 0; column < columns; ++column, x += cell) {
                const double bx = x + std::floor(fw::Random::random() * (cell + 1));
                const double by = y + std::floor(fw::Random::random() * (cell + 1));
                bubblePositions->push(std::make_shared<fw::Point>(bx, by));
            }
        }
        // The cell's diagonal, so that a circle centred in one corner still reaches the opposite
        // one: 170 for a cell of 120.
        endRadius = std::ceil(std::hypot(cell, cell));
    }
    beginRadius = 0;
    radius = beginRadius;
    show(rect);
    // The tween receives only the object and the text "radius", which has to match the field name
    // registered below.
    tween(self(), {{"radius", endRadius}});
}

void BubblesTransition::draw(const std::shared_ptr<fw::Graphics>&) {
    if (!graphics) return;
    graphics->clear();
    const bool in = direction == IN;
    if (!in && direction != OUT) return;
    // The snapshot is renewed on each draw, so the scene keeps moving inside the circles. The
    // colour goes down before them, or it would hide them.
    if (in) {
        snapshot(drawBitmap);
        colorRect(*graphics, color, 0, 0, screenWidth, screenHeight);
    }
    for (const rt::Dynamic& value : bubblePositions->items()) {
        auto p = value.as<fw::Point>();
        if (!p) continue;
        if (in) {
            graphics->beginBitmapFill(drawBitmap, nullptr, true, false);
        } else {
            graphics->beginFill(color & 0xFFFFFF, 1);
        }
        graphics->drawCircle(p->x, p->y, radius);
        graphics->endFill();
    }
}

void BubblesTransition::cleanup() { hide(rect); }

namespace {
using T = BubblesTransition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.BubblesTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<std::optional<std::string>, double, std::optional<int>, std::optional<std::uint32_t>>()
                            .field<&T::color>("color")
                            .field<&T::numBubbles>("numBubbles")
                            .field<&T::radius>("radius")
                            .field<&T::beginRadius>("beginRadius")
                            .field<&T::endRadius>("endRadius")
                            .field<&T::rect>("rect")
                            .field<&T::graphics>("graphics")
                            .field<&T::drawBitmap>("drawBitmap")
                            .field<&T::bubblePositions>("bubblePositions")
                            .field<&T::screenWidth>("screenWidth")
                            .field<&T::screenHeight>("screenHeight")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
