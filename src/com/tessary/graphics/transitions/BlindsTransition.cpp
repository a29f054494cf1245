/*
 * Animates a row of vertical blinds in one colour by changing their width. The constructor picks
 * the start or end width from the direction, start creates the shape and a tween of blindWidth,
 * and draw repaints the blinds at the width reached; cleanup hides the shape. start has to run
 * before draw, which does nothing until the graphics exist.
 */
#include "com/tessary/graphics/transitions/BlindsTransition.h"

#include "framework/display/Shape.h"
#include "framework/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Trace.h"

namespace com::tessary::graphics::transitions {

BlindsTransition::BlindsTransition(std::optional<std::string> direction, double duration, std::optional<int> numBlinds,
                                   std::uint32_t color)
    : Transition(duration), color(color), numBlinds(numBlinds.value_or(10)) {
    // From here the plain name means the moved-from parameter, so the body reads the member
    // through this->. A direction other than IN or OUT, null included, marks the transition
    // complete at once.
    this->direction = std::move(direction);
    if (this->direction == IN) {
        beginBlindWidth = slotWidth();
    } else if (this->direction == OUT) {
        endBlindWidth = slotWidth();
    } else {
        RT_TRACE("com.tessary.graphics.transitions.BlindsTransition", "Invalid transition direction: " + this->direction.value_or("null"));
        complete = true;
    }
}

void BlindsTransition::start() {
    blindRect = std::make_shared<fw::Rectangle>(0, 0, beginBlindWidth, screenH());
    blindWidth = beginBlindWidth;
    rect = std::make_shared<fw::Shape>();
    graphics = rect->get_graphics();
    // IN starts covered: the whole screen is filled until the first draw replaces it with blinds.
    if (direction == IN) colorRect(*graphics, color, 0, 0, screenW(), screenH());
    show(rect);
    tween(self(), {{"blindWidth", endBlindWidth}});
}

void BlindsTransition::draw(const std::shared_ptr<fw::Graphics>&) {
    if (!graphics) return;
    const double slot = slotWidth();
    graphics->clear();
    graphics->beginFill(color & 0xFFFFFF, 1);
    blindRect->x = 0;
    blindRect->width = blindWidth;
    // For IN the right edges stay put: with slot 64 and width 16 the first blind runs from 48 to
    // 64, the next from 112 to 128. For OUT the left edges stay.
    if (direction == IN) blindRect->x += slot - blindWidth;
    for (int i = 0; i < numBlinds; ++i) {
        graphics->drawRect(blindRect->x, blindRect->y, blindRect->width, blindRect->height);
        blindRect->x += slot;
    }
    graphics->endFill();
}

void BlindsTransition::cleanup() { hide(rect); }

namespace {
using T = BlindsTransition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.BlindsTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<std::optional<std::string>, double, std::optional<int>, std::uint32_t>()
                            .field<&T::color>("color")
                            .field<&T::numBlinds>("numBlinds")
                            .field<&T::blindWidth>("blindWidth")
                            .field<&T::beginBlindWidth>("beginBlindWidth")
                            .field<&T::endBlindWidth>("endBlindWidth")
                            .field<&T::blindRect>("blindRect")
                            .field<&T::rect>("rect")
                            .field<&T::graphics>("graphics")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
