#pragma once
// A back end that draws nothing and keeps what it was asked to draw.

#include "framework/render/RenderBackend.h"

#include <vector>

namespace fw {

class RecordingBackend : public RenderBackend {
public:
    void beginFrame() override { ++framesBegun; }
    void render(const DrawList& list) override {
        last = list;
        for (const auto& b : list.batches) {
            if (b.view) b.view->renderView(std::make_shared<Rectangle>(0, 0, list.width, list.height));
        }
        ++framesRendered;
        drawCalls += list.batches.size();
    }

    DrawList last;
    int framesBegun = 0;
    int framesRendered = 0;
    std::size_t drawCalls = 0;
};

}  // namespace fw
