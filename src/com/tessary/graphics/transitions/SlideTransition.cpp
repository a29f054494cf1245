/*
 * Moves two pictures of the screen side by side, the old one leaving as the new one arrives. The
 * constructor turns the direction into a start offset for the new picture and an end offset for
 * the old one. In start the old scene is pictured once and both offsets are tweened; each draw
 * pictures the scene again and combines the two into one bitmap. Both pictures come from the same
 * two nodes, so start must run while they still hold the old scene.
 */
#include "com/tessary/graphics/transitions/SlideTransition.h"

#include "com/tessary/engine/framework/ConvertSceneNode.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Shape.h"
#include "framework/geom/Matrix.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Trace.h"

namespace com::tessary::graphics::transitions {

SlideTransition::SlideTransition(std::shared_ptr<engine::SceneNode> sceneSpr, std::shared_ptr<engine::SceneNode> sceneCol,
                                 double duration, std::optional<std::string> direction)
    : Transition(duration),
      sceneSpr(std::move(sceneSpr)),
      sceneCol(std::move(sceneCol)),
      oldSceneMatrix(std::make_shared<fw::Matrix>()),
      newSceneMatrix(std::make_shared<fw::Matrix>()) {
    const double w = screenW(), h = screenH();
    // The new picture starts one screen away on one side and the old one ends one screen away on
    // the other. With "up" and a height of 600, the new one runs from -600 to 0 and the old one
    // from 0 to 600.
    if (direction == SLIDE_UP) {
        newSceneMatrix->ty = -h;
        ty = h;
    } else if (direction == SLIDE_DOWN) {
        newSceneMatrix->ty = h;
        ty = -h;
    } else if (direction == SLIDE_LEFT) {
        newSceneMatrix->tx = -w;
        tx = w;
    } else if (direction == SLIDE_RIGHT) {
        newSceneMatrix->tx = w;
        tx = -w;
    } else {
        RT_TRACE("com.tessary.graphics.transitions.SlideTransition", "Invalid slide direction: " + direction.value_or("null"));
        complete = true;
    }
}

// The background is drawn first so that the scene's container lies over it.
void SlideTransition::pictureScene(const std::shared_ptr<fw::BitmapData>& into) const {
    drawNode(into, sceneCol);
    drawNode(into, sceneSpr);
}

void SlideTransition::start() {
    oldBitmap = screenBitmap();
    pictureScene(oldBitmap);
    newBitmap = screenBitmap();
    drawBitmap = screenBitmap();
    rect = std::make_shared<fw::Shape>();
    graphics = rect->get_graphics();
    // The first frame shows the old scene where it stood.
    bitmapRect(*graphics, oldBitmap, 0, 0, screenW(), screenH());
    show(rect);
    // Each of these tweens calls stop when it ends, so stop can run twice for one slide.
    tween(oldSceneMatrix, {{"tx", tx}, {"ty", ty}});
    tween(newSceneMatrix, {{"tx", 0.0}, {"ty", 0.0}});
}

void SlideTransition::draw(const std::shared_ptr<fw::Graphics>&) {
    if (!graphics) return;
    graphics->clear();
    pictureScene(newBitmap);
    // Both offsets move linearly over the same distance, so the pictures stay exactly one screen
    // apart and together fill the bitmap. Halfway through an "up" slide of 600 they stand at -300
    // and 300.
    drawBitmap->draw(newBitmap, newSceneMatrix);
    drawBitmap->draw(oldBitmap, oldSceneMatrix);
    bitmapRect(*graphics, drawBitmap, 0, 0, screenW(), screenH());
}

void SlideTransition::cleanup() {
    hide(rect);
    sceneSpr = nullptr;
}

namespace {
using T = SlideTransition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.SlideTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<std::shared_ptr<engine::SceneNode>, std::shared_ptr<engine::SceneNode>, double,
                                         std::optional<std::string>>()
                            .staticConstant<&T::SLIDE_UP>("SLIDE_UP")
                            .staticConstant<&T::SLIDE_DOWN>("SLIDE_DOWN")
                            .staticConstant<&T::SLIDE_LEFT>("SLIDE_LEFT")
                            .staticConstant<&T::SLIDE_RIGHT>("SLIDE_RIGHT")
                            .field<&T::sceneSpr>("sceneSpr")
                            .field<&T::sceneCol>("sceneCol")
                            .field<&T::oldBitmap>("oldBitmap")
                            .field<&T::newBitmap>("newBitmap")
                            .field<&T::drawBitmap>("drawBitmap")
                            .field<&T::graphics>("graphics")
                            .field<&T::oldSceneMatrix>("oldSceneMatrix")
                            .field<&T::newSceneMatrix>("newSceneMatrix")
                            .field<&T::tx>("tx")
                            .field<&T::ty>("ty")
                            .field<&T::rect>("rect")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
