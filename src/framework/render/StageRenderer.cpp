/*
 * Draws a stage by reusing one draw list, renewed and sized before the walker fills it.
 */
#include "framework/render/StageRenderer.h"

#include "framework/display/Stage.h"

namespace fw {

void StageRenderer::render(Stage& stage) {
    list_.nextFrame();
    list_.width = stage.get_stageWidth();
    list_.height = stage.get_stageHeight();
    walker_.build(stage, list_);
    backend_.render(list_);
}

}  // namespace fw
