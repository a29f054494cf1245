#include "com/tessary/engine/FrameworkDisplayFactory.h"

#include "com/tessary/engine/FrameworkDisplayObject.h"
#include "com/tessary/models/scene/Layer.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "runtime/Dynamic.h"

namespace com::tessary::engine {

DisplayObjectPtr FrameworkDisplayFactory::createSprite() { return std::make_shared<FrameworkDisplayObject>(std::make_shared<fw::Sprite>()); }

DisplayObjectPtr FrameworkDisplayFactory::createShape() { return std::make_shared<FrameworkDisplayObject>(std::make_shared<fw::Shape>()); }

// Scroll factors 0 keep it on the screen; it is in no scene lookup, so only
// zooming moves or scales it.
SceneLayerPtr FrameworkDisplayFactory::createHudLayer() {
    return std::make_shared<models::scene::Layer>(-1, "__hud__", -1, 0.0, 0.0, 1.0, rt::Dynamic(), nullptr);
}

}  // namespace com::tessary::engine
