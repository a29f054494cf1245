#pragma once
// An interactive scene layer: its tile grid (if any), the actors placed on
// it and an overlay the drawing listeners of those actors draw into,
// stacked in that order, all following the camera.

#include "com/tessary/models/scene/layers/RegularLayer.h"
#include "runtime/Array.h"

namespace com::tessary::models::scene {

class TileLayer;

class Layer : public layers::RegularLayer {
public:
    Layer() : Layer(0, "", 0, 0, 0, 1, rt::Dynamic(), nullptr) {}
    // `tiles` (may be null) takes the layer's blend mode too.
    Layer(int ID, std::string layerName, int order, double scrollFactorX, double scrollFactorY, double opacity,
          const rt::Dynamic& blendMode, std::shared_ptr<TileLayer> tiles);

    // Places the layer, its overlay and its tiles for the camera and raises
    // cameraMoved when the camera entered another tile column or row.
    void updatePosition(double x, double y, double elapsed) override;
    // Drops attached images, actors, overlay drawing and tiles.
    void clear() override;

    // What the engine adds to an interactive layer is an actor: it goes on
    // top of actorContainer, so the overlay stays in front of it. Images
    // attached by scripts take the framework's addChild instead.
    void addChild(std::shared_ptr<engine::SceneNode> child) override;
    using fw::DisplayObjectContainer::addChild;

    // The drawing pass's view of the layer.
    std::shared_ptr<fw::Graphics> overlayGraphics() override { return overlay->get_graphics(); }
    bool isCameraMoved() const override { return cameraMoved; }
    void setCameraMoved(bool moved) override { cameraMoved = moved; }
    // Nothing without tiles.
    void drawTiles(int viewX, int viewY) override;

    // The engine's layer operations' view.
    Kind layerKind() const override { return Kind::Interactive; }
    void mountGrid() override;
    rt::ObjectPtr actorContainerObject() override { return actorContainer; }
    // Actors that are framework display objects go into actorContainer.
    void addActor(const std::shared_ptr<engine::SceneActor>& actor) override;
    bool removeActor(const std::shared_ptr<engine::SceneActor>& actor) override;

    std::shared_ptr<TileLayer> tiles;
    fw::SpritePtr actorContainer;
    fw::SpritePtr overlay;
    // Display objects that scripts attached as children of the layer.
    rt::ArrayPtr attachedImages;
    bool cameraMoved = true;
    // The camera tile (column, row) of the last update.
    int cameraOldX = -1;
    int cameraOldY = -1;
};

using LayerPtr = std::shared_ptr<Layer>;

}  // namespace com::tessary::models::scene
