#pragma once
// A scene layer (and the HUD layer) as the step places it each step and the
// drawing pass draws into it. The drawing defaults are those of a layer
// with neither overlay nor tiles.

#include "com/tessary/engine/SceneNode.h"
#include "runtime/Object.h"

#include <string>

namespace com::tessary::engine {

class SceneActor;

class SceneLayer : public SceneNode {
public:
    // Camera position in scaled pixels, elapsed milliseconds.
    virtual void updatePosition(double cameraX, double cameraY, double elapsed) = 0;

    // The graphics the drawing listeners of the layer's actors draw into,
    // placed with the layer; null when it has no overlay.
    virtual std::shared_ptr<fw::Graphics> overlayGraphics() { return nullptr; }
    virtual double getScrollFactorX() const { return 0; }
    virtual double getScrollFactorY() const { return 0; }
    // The camera crossed a tile boundary for this layer since its tiles
    // were last drawn.
    virtual bool isCameraMoved() const { return false; }
    virtual void setCameraMoved(bool) {}
    // Draws the tiles visible from the view offset (scaled pixels, already
    // multiplied by the scroll factors).
    virtual void drawTiles(int, int) {}

    // What the engine's layer operations read and change. A layer is
    // interactive (tiles and actors) or shows a background; a plain one
    // neither, and answers the defaults.
    enum class Kind { Plain, Interactive, Background };
    virtual Kind layerKind() const { return Kind::Plain; }
    virtual int getLayerID() const { return 0; }
    virtual std::string getLayerName() const { return {}; }
    // Drawing index from the back once the scene's layers are set up.
    virtual int getOrder() const { return 0; }
    virtual void setOrder(int) {}
    virtual void setScrollFactors(double, double) {}
    // A background layer loads its image.
    virtual void load() {}
    // An interactive layer in simple physics mounts its tiles' collision grid.
    virtual void mountGrid() {}
    // The display container of the layer's actors; null without one.
    virtual rt::ObjectPtr actorContainerObject() { return nullptr; }
    // The actor goes in front of the layer's other actors.
    virtual void addActor(const std::shared_ptr<SceneActor>&) {}
    // False when the layer did not hold the actor.
    virtual bool removeActor(const std::shared_ptr<SceneActor>&) { return false; }
    // Drops the actors, images, drawing and tiles the scene put on it.
    virtual void clear() {}
};

using SceneLayerPtr = std::shared_ptr<SceneLayer>;

}  // namespace com::tessary::engine
