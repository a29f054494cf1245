// Where and how the actor is drawn: its layer and the screen anchor (the
// moves themselves are the engine's), its place among the actors of its
// layer, drawing on and off, its frame drawn into a drawing context,
// attached images, colour-matrix filters and the blend mode.
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/graphics/BitmapWrapper.h"
#include "com/tessary/graphics/BlendModes.h"
#include "com/tessary/graphics/ColorMatrixShader.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/graphics/fonts/Label.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/utils/ColorMatrix.h"
#include "com/tessary/utils/Utils.h"
#include "framework/display/BlendMode.h"
#include "framework/display/DisplayObjectContainer.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/TypeCast.h"

#include <algorithm>

namespace com::tessary::models {

namespace {

using rt::Dynamic;

// The same value as in ActorDrawing.cpp. drawImage subtracts its own matrix from the one built
// there, so both must turn by exactly the same angle for the difference to be a pure offset.
constexpr double RADIANS = 0.01745329251994278;

// Fills both forms a ColorMatrix keeps: the values that later filters are combined with, and the
// `matrix` array that setFilter hands to the shader. Both must be written together, or the shader
// would show something other than what the next filter builds on.
std::shared_ptr<utils::ColorMatrix> matrixOf(const utils::ColorMatrix::Values& values) {
    auto m = std::make_shared<utils::ColorMatrix>();
    m->setValues(values);
    m->toArray(m->matrix);
    return m;
}

}  // namespace

// ---- layers ----

int Actor::getLayerID() const { return rt::ScriptError::deref(layer.lock()).getLayerID(); }

std::string Actor::getLayerName() const { return rt::ScriptError::deref(layer.lock()).getLayerName(); }

int Actor::getLayerOrder() const { return rt::ScriptError::deref(layer.lock()).getOrder(); }

// An actor on the HUD is left where it is; it has to be unanchored first. A target that is not a
// scene::Layer converts to null and is ignored, as is a call when the engine is gone.
void Actor::moveToLayer(const rt::Dynamic& target) {
    if (isHUD) return;
    auto to = target.as<scene::Layer>();
    auto e = engine.lock();
    if (to && e) e->moveActorToLayer(me(), to);
}

// Uses the same engine call as moveToLayer, with the engine's HUD layer as the target. A second
// call while isHUD is set does nothing.
void Actor::anchorToScreen() {
    if (isHUD) return;
    if (auto e = engine.lock()) e->moveActorToLayer(me(), e->hudLayer);
}

// The guard is the reverse of the other layer methods: this one acts only while isHUD is set, and
// names cachedLayer as the layer to go back to.
void Actor::unanchorFromScreen() {
    if (!isHUD) return;
    if (auto e = engine.lock()) e->moveActorToLayer(me(), cachedLayer.lock());
}

void Actor::bringToFront() {
    if (isHUD) return;
    if (auto e = engine.lock()) e->bringToFront(me());
}

void Actor::bringForward() {
    if (isHUD) return;
    if (auto e = engine.lock()) e->bringForward(me());
}

void Actor::sendBackward() {
    if (isHUD) return;
    if (auto e = engine.lock()) e->sendBackward(me());
}

void Actor::sendToBack() {
    if (isHUD) return;
    if (auto e = engine.lock()) e->sendToBack(me());
}

// ---- order within the layer ----

int Actor::getZIndex() const {
    const fw::DisplayObjectContainer* parent = parentPointer();
    // Without a parent there is no position, and -1 says so; moveDown's test z > 0 then leaves the
    // actor alone.
    if (!parent) return -1;
    return parent->indexOfChild(*this);
}

void Actor::setZIndex(int z) {
    fw::DisplayObjectContainer* parent = parentPointer();
    if (!parent) return;
    // Out-of-range positions are pulled to the nearest end instead of failing. With 5 children, 9
    // becomes 4 and -3 becomes 0.
    parent->setChildIndex(me(), std::clamp(z, 0, parent->get_numChildren() - 1));
}

void Actor::moveToTop() {
    if (fw::DisplayObjectContainer* parent = parentPointer()) setZIndex(parent->get_numChildren() - 1);
}

void Actor::moveToBottom() { setZIndex(0); }

void Actor::moveUp() {
    fw::DisplayObjectContainer* parent = parentPointer();
    if (!parent) return;
    const int z = getZIndex();
    // The top child stays put. With 5 children, an actor at 2 goes to 3, while one at 4 fails the
    // test 4 < 4 and is not moved.
    if (z < parent->get_numChildren() - 1) setZIndex(z + 1);
}

void Actor::moveDown() {
    if (!parentPointer()) return;
    const int z = getZIndex();
    if (z > 0) setZIndex(z - 1);
}

// ---- drawing ----

void Actor::disableActorDrawing() {
    drawActor = false;
    // Set apart from the loop below, so the current animation is hidden even when there is no
    // animation map.
    if (currAnimation) currAnimation->set_visible(false);
    if (!animationMap) return;
    animationMap->forEach([](const rt::Dynamic&, const rt::Dynamic& value) {
        if (auto shown = rt::TypeCast::of<graphics::BitmapAnimation>(value)) shown->set_visible(false);
    });
}

void Actor::enableActorDrawing() {
    drawActor = true;
    if (currAnimation) currAnimation->set_visible(true);
    if (!animationMap) return;
    animationMap->forEach([](const rt::Dynamic&, const rt::Dynamic& value) {
        if (auto shown = rt::TypeCast::of<graphics::BitmapAnimation>(value)) shown->set_visible(true);
    });
}

// Without a current animation this returns before g is looked at, so a null context matters only
// when there is something to draw.
void Actor::drawImage(const std::shared_ptr<graphics::G>& g) {
    if (!currAnimation) return;
    graphics::G& into = rt::ScriptError::deref(g);
    const double s = Engine::SCALE;
    // The context turns an image about its top-left corner; this offset
    // puts that corner where the drawing transform puts the frame's, for
    // either sense of turn, so the drawing matches the displayed actor.
    double d1 = 0, d2 = 0;
    // transformPoint and drawMatrix are scratch here; updateDrawingMatrix sets transformPoint
    // again before using it. The matrix built is the drawing transform with the top-left corner as
    // its origin, placed at colX, colY, so the difference in tx and ty is what the real origin
    // adds. An unturned actor keeps the offset 0, 0.
    if (realAngle != 0) {
        transformPoint->x = -cacheWidth / 2 * s;
        transformPoint->y = -cacheHeight / 2 * s;
        fw::Matrix& m = *drawMatrix;
        m.identity();
        m.translate(-transformPoint->x, -transformPoint->y);
        m.scale(realScaleX, realScaleY);
        m.rotate(realAngle * RADIANS);
        m.translate(colX * s, colY * s);
        d1 = transformMatrix->tx - m.tx;
        d2 = transformMatrix->ty - m.ty;
    }
    // The animation is made visible for the time of the drawing, so a frame can be drawn even
    // while disableActorDrawing has hidden it, and is then put back as it was.
    const bool wasVisible = currAnimation->get_visible();
    currAnimation->set_visible(true);
    auto model = currAnimation->model.lock();
    // With disposeImages on, a model whose image is not readable is skipped and nothing is drawn.
    // With it off, or with no model, the drawing goes ahead. For the offset, a d1 of 10 under a
    // scaleX of 2 is passed as 5, and a scale of 0 passes 0 so that nothing is divided by zero.
    if (!(Config::disposeImages && model && !model->checkImageReadable())) {
        // The offset is in screen pixels, and the context multiplies image
        // positions by its scale: divided by it, the offset lands as is.
        into.drawImage(currAnimation->getCurrentImage(), into.scaleX != 0 ? d1 / into.scaleX : 0,
                       into.scaleY != 0 ? d2 / into.scaleY : 0, realAngle * RADIANS);
    }
    currAnimation->set_visible(wasVisible);
}

// ---- attached images ----

void Actor::removeAttachedImages() {
    // Nothing attached and the list the actor's own: it stays, empty.
    if (attachedImages && attachedImages->empty() && attachedImages.use_count() == 1) return;
    if (attachedImages) {
        // Walks a copy of the items, so a change to the list while children are being removed
        // cannot upset the loop.
        for (const Dynamic& value : std::vector<Dynamic>(attachedImages->items())) {
            auto image = value.as<graphics::BitmapWrapper>();
            if (!image) continue;
            image->cacheParentAnchor = utils::Utils::zero;
            removeChild(image);
        }
    }
    // A new list replaces the old one, which is not cleared: whoever still holds the old list
    // keeps its entries.
    attachedImages = rt::Array::make();
}

void Actor::updateChildrenPositions() {
    if (!currAnimation) return;
    // The anchor is the animation's position negated: an animation at -16, -8 gives the anchor 16,
    // 8. If it equals the cached one, the attached images and the label are not repositioned, so a
    // caller may ask often at little cost.
    const double ax = -currAnimation->get_x(), ay = -currAnimation->get_y();
    if (cacheAnchor->x == ax && cacheAnchor->y == ay) return;
    cacheAnchor->x = ax;
    cacheAnchor->y = ay;
    if (attachedImages) {
        for (const Dynamic& value : std::vector<Dynamic>(attachedImages->items()))
            if (auto image = value.as<graphics::BitmapWrapper>()) image->updatePosition();
    }
    if (auto text = std::dynamic_pointer_cast<graphics::fonts::Label>(label)) text->updatePosition();
}

// ---- filters and blend modes ----

void Actor::setFilter(const rt::ArrayPtr& filters) {
    // An empty list changes nothing; it does not remove filters already set, which is the work of
    // clearFilters.
    const rt::Array& list = rt::ScriptError::deref(filters);
    if (list.empty()) return;
    for (const Dynamic& value : std::vector<Dynamic>(list.items())) {
        auto filter = value.as<fw::ColorMatrixFilter>();
        if (!filter) continue;
        const utils::ColorMatrix::Values values = filter->values();
        // cm outlives the call, so filters add up over separate calls as well as within one list,
        // until clearFilters drops it. The first filter finds no kept matrix and is taken as it
        // is.
        auto kept = std::dynamic_pointer_cast<utils::ColorMatrix>(cm);
        std::shared_ptr<utils::ColorMatrix> next;
        if (!kept) {
            next = matrixOf(values);
        } else {
            // A further filter: the kept weights times the new matrix, the
            // kept offsets left out, in both forms so the shader shows it.
            next = matrixOf(kept->values());
            // concat works on the values, so the array form made in matrixOf is out of date after
            // it and has to be written again. The work is done on a fresh matrix, so the object
            // held in cm until now stays unchanged.
            next->concat(values);
            next->toArray(next->matrix);
        }
        cm = next;
        auto shader = std::make_shared<graphics::ColorMatrixShader>();
        shader->init(next->matrix);
        set_shader(shader);
    }
}

// Both have to go: with cm left in place, the next setFilter would still combine its filter with
// the old ones.
void Actor::clearFilters() {
    cm = nullptr;
    set_shader(nullptr);
}

// A string is looked up as a blend mode's name; anything else is passed on as the mode itself.
void Actor::setBlendMode(const rt::Dynamic& mode) {
    set_blendMode(mode.isString() ? graphics::BlendModes::get(mode.toString()) : mode);
}

void Actor::resetBlendMode() { set_blendMode(fw::BlendMode::NORMAL); }

// ---- by name ----

namespace {

// An entry's position is its slot, the case number in invokeActorDisplayMethod: getLayer is 0 and
// resetBlendMode is 26. Inserting or moving an entry means renumbering the cases after it.
constexpr rt::MethodDecl actorDisplayMethods[] = {
    {"getLayer", 0},       {"getLayerID", 0},     {"getLayerName", 0},         {"getLayerOrder", 0},
    {"moveToLayer", 1},    {"anchorToScreen", 0}, {"unanchorFromScreen", 0},   {"isAnchoredToScreen", 0},
    {"bringToFront", 0},   {"bringForward", 0},   {"sendBackward", 0},         {"sendToBack", 0},
    {"getZIndex", 0},      {"setZIndex", 1},      {"moveToTop", 0},            {"moveToBottom", 0},
    {"moveUp", 0},         {"moveDown", 0},       {"disableActorDrawing", 0},  {"enableActorDrawing", 0},
    {"drawsImage", 0},     {"drawImage", 1},      {"removeAttachedImages", 0}, {"setFilter", 1},
    {"clearFilters", 0},   {"setBlendMode", 1},   {"resetBlendMode", 0},
};

// The arguments are indexed without a size check, so each call needs at least as many as the table
// declares for its slot. Methods without a result return an empty Dynamic.
Dynamic invokeActorDisplayMethod(int slot, rt::Object* self, std::vector<Dynamic>& args) {
    auto& a = static_cast<Actor&>(*self);
    switch (slot) {
        case 0: return Dynamic(a.getLayer());
        case 1: return a.getLayerID();
        case 2: return a.getLayerName();
        case 3: return a.getLayerOrder();
        case 4: a.moveToLayer(args[0]); return {};
        case 5: a.anchorToScreen(); return {};
        case 6: a.unanchorFromScreen(); return {};
        case 7: return a.isAnchoredToScreen();
        case 8: a.bringToFront(); return {};
        case 9: a.bringForward(); return {};
        case 10: a.sendBackward(); return {};
        case 11: a.sendToBack(); return {};
        case 12: return a.getZIndex();
        case 13: a.setZIndex(args[0].toInt()); return {};
        case 14: a.moveToTop(); return {};
        case 15: a.moveToBottom(); return {};
        case 16: a.moveUp(); return {};
        case 17: a.moveDown(); return {};
        case 18: a.disableActorDrawing(); return {};
        case 19: a.enableActorDrawing(); return {};
        case 20: return a.drawsImage();
        case 21: a.drawImage(args[0].as<graphics::G>()); return {};
        case 22: a.removeAttachedImages(); return {};
        case 23: a.setFilter(args[0].asArray()); return {};
        case 24: a.clearFilters(); return {};
        case 25: a.setBlendMode(args[0]); return {};
        case 26: a.resetBlendMode(); return {};
        default: return {};
    }
}

}  // namespace

void declareDisplay(rt::ClassBuilder<Actor>& actor) { actor.methodTable(actorDisplayMethods, &invokeActorDisplayMethod); }

}  // namespace com::tessary::models
