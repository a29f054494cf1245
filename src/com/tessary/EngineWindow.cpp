// Window and focus events, the statistics overlay and the colour
// background. The frame loop and the camera call these; their work grows
// with the window support.
#include "com/tessary/Engine.h"

namespace com::tessary {

void Engine::onFocusLost() {}
void Engine::onFocus() {}
void Engine::onWindowResize() {}
void Engine::onWindowRestore() {}
void Engine::onWindowFullScreen() {}
void Engine::setStatsVisible(bool) {}
void Engine::setColorBackground() {}

}  // namespace com::tessary
