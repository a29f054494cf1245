#pragma once
// One frame of a stage: the display tree walked into a draw list the size
// of the stage and handed to a back end. The frame loop calls beginFrame
// before the frame event and render after it, so what the event changed
// shows in the same frame.

#include "framework/render/DisplayRenderer.h"
#include "framework/render/RenderBackend.h"

namespace fw {

class Stage;

class StageRenderer {
public:
    explicit StageRenderer(RenderBackend& backend) : backend_(backend) {}

    void beginFrame() { backend_.beginFrame(); }
    void render(Stage& stage);
    const DrawList& lastList() const { return list_; }

private:
    RenderBackend& backend_;
    DisplayRenderer walker_;
    DrawList list_;
};

}  // namespace fw
