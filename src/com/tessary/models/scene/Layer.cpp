/*
 * Stacks tiles, actors and a drawing overlay in one display container and moves them with the
 * camera. updatePosition places the parts and latches cameraMoved, which stays set until
 * setCameraMoved lowers it. Actors go into actorContainer, while images attached by scripts become
 * direct children, and clear empties both.
 */
#include "com/tessary/models/scene/Layer.h"

#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneModel.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"
#include "runtime/TypeCast.h"

#include <cmath>

namespace com::tessary::models::scene {

namespace {

// Column (or row) of a scrolled offset for tiles of `size` game pixels; 0
// while no scene gives a tile size.
int cameraTile(int offset, int size) {
    // With 32-pixel tiles and a scale of 2 a cell is 64, so an offset of 200 gives 3.125 and lands
    // in column 3.
    const double cell = size * Engine::SCALE;
    if (cell <= 0) return 0;
    return rt::Std::toInt(offset / cell);
}

}  // namespace

Layer::Layer(int ID, std::string layerName, int order, double scrollFactorX, double scrollFactorY, double opacity,
             const rt::Dynamic& blendMode, std::shared_ptr<TileLayer> tiles)
    : RegularLayer(ID, std::move(layerName), order, scrollFactorX, scrollFactorY, opacity, blendMode), tiles(std::move(tiles)) {
    actorContainer = std::make_shared<fw::Sprite>();
    overlay = std::make_shared<fw::Sprite>();
    // The parameter was moved into the base initializer list's member, so the body has to go
    // through this->tiles.
    if (this->tiles) {
        this->tiles->set_blendMode(blendMode);
        // The cast picks the framework's addChild; the SceneNode overload would put the child
        // inside actorContainer. The order of these calls sets the stacking.
        addChild(std::static_pointer_cast<fw::DisplayObject>(this->tiles));
    }
    addChild(std::static_pointer_cast<fw::DisplayObject>(actorContainer));
    addChild(std::static_pointer_cast<fw::DisplayObject>(overlay));
    attachedImages = rt::Array::make();
}

void Layer::updatePosition(double x, double y, double) {
    const int sx = rt::Std::toInt(x * scrollFactorX);
    const int sy = rt::Std::toInt(y * scrollFactorY);
    double rx, ry;
    // Pixel snapping rounds to the nearest whole pixel: 10.6 becomes 11.
    if (Config::pixelsnap) {
        rx = std::floor(x + 0.5);
        ry = std::floor(y + 0.5);
    } else {
        rx = rt::Std::toInt(x);
        ry = rt::Std::toInt(y);
    }
    // The overlay moves against the layer: at scroll factor 1 and x = 100 it sits at 100 inside a
    // layer at -100, so it stays fixed on screen.
    overlay->set_x(rx);
    overlay->set_y(ry);
    // The tiles get the scrolled offset computed from the unrounded camera position.
    if (tiles) tiles->setPosition(sx, sy);
    set_x(-rt::Std::toInt(rx * scrollFactorX));
    set_y(-rt::Std::toInt(ry * scrollFactorY));
    const auto& scene = Engine::engine ? Engine::engine->scene : nullptr;
    const int tx = cameraTile(sx, scene ? scene->tileWidth : 0);
    const int ty = cameraTile(sy, scene ? scene->tileHeight : 0);
    // The old flag is ORed in so that a move is not lost when several updates run before the flag
    // is lowered.
    cameraMoved = cameraMoved || tx != cameraOldX || ty != cameraOldY;
    cameraOldX = tx;
    cameraOldY = ty;
}

// A node without a display object is ignored.
void Layer::addChild(std::shared_ptr<engine::SceneNode> child) {
    if (auto node = engine::displayObjectOf(child)) actorContainer->addChild(node);
}

void Layer::drawTiles(int viewX, int viewY) {
    if (tiles) tiles->draw(viewX, viewY);
}

void Layer::mountGrid() {
    if (tiles) tiles->mountGrid();
}

void Layer::addActor(const std::shared_ptr<engine::SceneActor>& actor) {
    if (auto node = rt::TypeCast::cast<fw::DisplayObject>(actor)) actorContainer->addChild(node);
}

bool Layer::removeActor(const std::shared_ptr<engine::SceneActor>& actor) {
    auto node = rt::TypeCast::cast<fw::DisplayObject>(actor);
    return node && actorContainer->removeChild(node);
}

// Detaches the content but keeps actorContainer, overlay and tiles as children, so the layer can
// be filled again.
void Layer::clear() {
    // Images must be detached before the list is replaced, because the list tells them apart from
    // the layer's own parts.
    for (const auto& image : attachedImages->items()) {
        if (auto child = image.as<fw::DisplayObject>()) removeChild(child);
    }
    attachedImages = rt::Array::make();
    actorContainer->removeChildren();
    overlay->get_graphics()->clear();
    if (tiles) tiles->clear();
}

namespace {
const bool registered = rt::ClassBuilder<Layer>("com.tessary.models.scene.Layer", "com.tessary.models.scene.layers.RegularLayer")
                            .field<&Layer::tiles>("tiles")
                            .field<&Layer::actorContainer>("actorContainer")
                            .field<&Layer::overlay>("overlay")
                            .field<&Layer::attachedImages>("attachedImages")
                            .field<&Layer::cameraMoved>("cameraMoved")
                            .field<&Layer::cameraOldX>("cameraOldX")
                            .field<&Layer::cameraOldY>("cameraOldY")
                            .method<&Layer::updatePosition>("updatePosition")
                            .method<&Layer::clear>("clear")
                            .done();
}

}  // namespace com::tessary::models::scene
