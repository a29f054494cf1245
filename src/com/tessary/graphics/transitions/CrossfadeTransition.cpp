/*
 * Takes one picture of a node at start, lays it over the screen and tweens its opacity to 0, so
 * whatever the layers show by then comes through.
 */
#include "com/tessary/graphics/transitions/CrossfadeTransition.h"

#include "com/tessary/engine/framework/ConvertSceneNode.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Shape.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics::transitions {

CrossfadeTransition::CrossfadeTransition(std::shared_ptr<engine::SceneNode> oldImg, double duration)
    : Transition(duration), oldImg(std::move(oldImg)) {}

void CrossfadeTransition::start() {
    bitmap = screenBitmap();
    // The picture is taken before fade shows the shape, so the overlay cannot appear in it even
    // when the node contains the transition layer.
    drawNode(bitmap, oldImg);
    rect = std::make_shared<fw::Shape>();
    bitmapRect(*rect->get_graphics(), bitmap, 0, 0, screenW(), screenH());
    fade(rect, 0);
}

// Drops the old node and its picture as well as the shape, so that a finished transition does not
// keep them alive.
void CrossfadeTransition::cleanup() {
    oldImg = nullptr;
    bitmap = nullptr;
    hide(rect);
}

namespace {
using T = CrossfadeTransition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.CrossfadeTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<std::shared_ptr<engine::SceneNode>, double>()
                            .field<&T::oldImg>("oldImg")
                            .field<&T::bitmap>("bitmap")
                            .field<&T::rect>("rect")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
