#include "com/tessary/graphics/EngineScaleUpdateListener.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics {

namespace {

// By name the call reaches whichever listener the object is.
rt::Dynamic callUpdateScale(rt::Object* self, std::vector<rt::Dynamic>&) {
    if (auto* listener = dynamic_cast<EngineScaleUpdateListener*>(self)) listener->updateScale();
    return {};
}

const bool registered = rt::ClassBuilder<EngineScaleUpdateListener>("com.tessary.graphics.EngineScaleUpdateListener")
                            .noConstructor()
                            .methodAdapter("updateScale", 0, &callUpdateScale)
                            .done();
}  // namespace

}  // namespace com::tessary::graphics
