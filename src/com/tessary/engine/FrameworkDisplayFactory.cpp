#include "com/tessary/engine/FrameworkDisplayFactory.h"

#include "com/tessary/engine/FrameworkDisplayObject.h"
#include "com/tessary/engine/FrameworkHudLayer.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"

namespace com::tessary::engine {

DisplayObjectPtr FrameworkDisplayFactory::createSprite() { return std::make_shared<FrameworkDisplayObject>(std::make_shared<fw::Sprite>()); }

DisplayObjectPtr FrameworkDisplayFactory::createShape() { return std::make_shared<FrameworkDisplayObject>(std::make_shared<fw::Shape>()); }

SceneLayerPtr FrameworkDisplayFactory::createHudLayer() { return std::make_shared<FrameworkHudLayer>(); }

}  // namespace com::tessary::engine
