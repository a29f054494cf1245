/*
 * Gives the transitions their common ground: screen size, scene pictures, filled rectangles, a
 * place on the engine's transition layer and a linear tween that ends in stop. A subclass builds
 * its shape in start, hands it to show or fade, changes its look through tweened values and gives
 * it back to hide in cleanup. The node and layer remembered by show are what hide uses to undo it.
 */
#include "com/tessary/graphics/transitions/Transition.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/framework/FrameworkSceneNode.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Graphics.h"
#include "framework/display/Shape.h"
#include "framework/tween/Actuate.h"
#include "framework/tween/Linear.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Function.h"

namespace com::tessary::graphics::transitions {

// A duration of 0 counts as complete from the outset, before start is called.
Transition::Transition(double duration) : duration(duration), complete(duration == 0) {}

Transition::~Transition() = default;

// Does nothing by default, which suits transitions whose tween acts on the shape itself, such as
// the fades.
void Transition::draw(const std::shared_ptr<fw::Graphics>&) {}

void Transition::update(double) {}

double Transition::screenW() { return Engine::screenWidth * Engine::SCALE; }

double Transition::screenH() { return Engine::screenHeight * Engine::SCALE; }

// The size is cut to whole pixels, and the bitmap starts out opaque white.
std::shared_ptr<fw::BitmapData> Transition::screenBitmap() {
    return std::make_shared<fw::BitmapData>(static_cast<int>(screenW()), static_cast<int>(screenH()), true, 0xFFFFFFFF);
}

void Transition::drawNode(const std::shared_ptr<fw::BitmapData>& into, const std::shared_ptr<engine::SceneNode>& node) {
    // A node without a display object leaves the bitmap as it was.
    if (auto object = engine::displayObjectOf(node)) into->draw(object);
}

void Transition::snapshot(const std::shared_ptr<fw::BitmapData>& into) {
    if (!Engine::engine) return;
    // The colour layer goes first because it lies behind the master layer. The transition layer is
    // not drawn by name here.
    drawNode(into, Engine::engine->colorLayer);
    drawNode(into, Engine::engine->master);
}

void Transition::colorRect(fw::Graphics& g, std::uint32_t color, double x, double y, double w, double h) {
    // The mask drops the alpha byte and the fill is fully opaque, so 0xFF000000 and 0 paint the
    // same black. See-through covers get their opacity from the shape instead.
    g.beginFill(color & 0xFFFFFF, 1);
    g.drawRect(x, y, w, h);
    g.endFill();
}

void Transition::bitmapRect(fw::Graphics& g, const std::shared_ptr<fw::BitmapData>& bitmap, double x, double y, double w, double h) {
    g.beginBitmapFill(bitmap, nullptr, true, false);
    g.drawRect(x, y, w, h);
    g.endFill();
}

// The layer is remembered so that hide removes the node from the one that received it, even if
// Engine::engine has changed since. Without an engine the transition still becomes active, but its
// shape has no parent.
void Transition::show(const std::shared_ptr<fw::Shape>& shape) {
    active = true;
    shown_ = std::make_shared<engine::FrameworkSceneNode>(shape);
    auto layer = Engine::engine ? Engine::engine->transitionLayer : nullptr;
    layer_ = layer;
    if (layer) layer->addChild(shown_);
}

// Takes the subclass's own pointer by reference and clears it, so a second call, or one before
// start, returns at once.
void Transition::hide(std::shared_ptr<fw::Shape>& shape) {
    if (!shape) return;
    if (auto layer = layer_.lock(); layer && shown_) layer->removeChild(shown_);
    shown_ = nullptr;
    layer_.reset();
    shape = nullptr;
}

std::shared_ptr<fw::Shape> Transition::cover(std::uint32_t color, double alpha) {
    auto shape = std::make_shared<fw::Shape>();
    // Opacity sits on the shape and not in the fill, so fade can change it without redrawing.
    shape->set_alpha(alpha);
    colorRect(*shape->get_graphics(), color, 0, 0, screenW(), screenH());
    return shape;
}

void Transition::fade(const std::shared_ptr<fw::Shape>& shape, double toAlpha) {
    show(shape);
    tween(shape, {{"alpha", toAlpha}});
}

// The target may be the transition itself or another object, such as a shape or a matrix; either
// way the end is reported to this transition.
void Transition::tween(const rt::ObjectPtr& target, const fw::TweenProperties& to) {
    fw::TweenOptions options;
    options.ease = fw::Linear::easeNone();
    // Bound directly rather than looked up by name, so that a subclass
    // nobody registered still completes.
    std::weak_ptr<Transition> weak = std::static_pointer_cast<Transition>(self());
    // Holds the transition weakly, so a running tween does not keep it alive, and if it is gone by
    // the end nothing is called.
    options.onComplete = rt::makeClosure("stop", 0, [weak](std::vector<rt::Dynamic>&) {
        if (auto t = weak.lock()) t->stop();
        return rt::Dynamic();
    });
    fw::Actuate::tween(target, duration, to, options);
}

namespace {
using T = Transition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.Transition")
                            .constructor<double>()
                            .field<&T::duration>("duration")
                            .field<&T::direction>("direction")
                            .field<&T::active>("active")
                            .field<&T::complete>("complete")
                            .staticConstant<&T::IN>("IN")
                            .staticConstant<&T::OUT>("OUT")
                            .staticConstant<&T::THROUGH>("THROUGH")
                            .method<&T::start>("start")
                            .method<&T::cleanup>("cleanup")
                            .method<&T::draw>("draw")
                            .method<&T::update>("update")
                            .method<&T::stop>("stop")
                            .method<&T::reset>("reset")
                            .method<&T::deactivate>("deactivate")
                            .method<&T::isActive>("isActive")
                            .method<&T::isComplete>("isComplete")
                            .method<&T::getDuration>("getDuration")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
