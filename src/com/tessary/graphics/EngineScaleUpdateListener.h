#pragma once
// A display object that refreshes itself when the engine's scale changes;
// the screen rebuild finds it under the root with a cast.

namespace com::tessary::graphics {

class EngineScaleUpdateListener {
public:
    virtual ~EngineScaleUpdateListener() = default;
    virtual void updateScale() = 0;
};

}  // namespace com::tessary::graphics
