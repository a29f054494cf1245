#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"

#include "com/tessary/engine/framework/FrameworkSceneNode.h"
#include "com/tessary/models/scene/Layer.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "runtime/Dynamic.h"

namespace com::tessary::engine {

SceneNodePtr FrameworkDisplayFactory::createSprite() { return std::make_shared<FrameworkSceneNode>(std::make_shared<fw::Sprite>()); }

SceneNodePtr FrameworkDisplayFactory::createShape() { return std::make_shared<FrameworkSceneNode>(std::make_shared<fw::Shape>()); }

// Scroll factors 0 keep it on the screen; it is in no scene lookup, so only
// zooming moves or scales it.
SceneLayerPtr FrameworkDisplayFactory::createHudLayer() {
    return std::make_shared<models::scene::Layer>(-1, "__hud__", -1, 0.0, 0.0, 1.0, rt::Dynamic(), nullptr);
}

}  // namespace com::tessary::engine
