// Full screen and the window's events, focus, the full-screen shader
// passes, the colour background and the statistics overlay.
#include "com/ovaltools/debug/Stats.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/EngineWatcher.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/RootSprite.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/ScreenShader.h"
#include "com/tessary/engine/StageView.h"
#include "com/tessary/models/Background.h"
#include "com/tessary/models/Scene.h"
#include "framework/display/DisplayObjectContainer.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"

namespace com::tessary {

namespace {

// Keeps the isFullScreen flag in step with the window, turns focus changes into listener calls,
// and looks after the shader passes, the colour layer and the statistics overlay. Requests from
// code, the Escape key and window events all end in setFullScreen, which tells the watcher and
// reloads the screen only on a real change. Shader passes live in two places, as children of
// shaderLayer and as entries of the shaders array, and clearShaders empties both.
constexpr const char* CLASS = "com.tessary.Engine";
constexpr int ESCAPE = 27;

std::shared_ptr<fw::DisplayObjectContainer> containerOf(const std::shared_ptr<engine::SceneNode>& node) {
    return node ? std::dynamic_pointer_cast<fw::DisplayObjectContainer>(engine::displayObjectOf(node)) : nullptr;
}

bool drawsToScreen(const rt::Dynamic& pass) {
    auto shader = pass.as<engine::ScreenShader>();
    return shader && shader->renderTarget() == 0;
}

}  // namespace

void Engine::setFullScreen(bool on) {
    RT_TRACE(CLASS, std::string("Set fullScreen: ") + (on ? "true" : "false"));
    // The flag changes before the watcher and reloadScreen run, so a window event raised by either
    // finds the new value and stops here instead of recursing.
    if (on == isFullScreen) return;
    isFullScreen = on;
    if (auto* w = watcher()) w->fullScreenSet(on);
    reloadScreen();
}

void Engine::toggleFullScreen() { setFullScreen(!isFullScreen); }

bool Engine::isInFullScreen() { return stage && stage->windowFullScreen(); }

void Engine::onWindowFullScreen() {
    if (!isFullScreen) setFullScreen(true);
}

void Engine::onWindowResize() {
    // Flag and window disagree after the player left full screen from outside; here the window
    // wins. Without a stage isInFullScreen is false, so the flag is dropped then too.
    if (isFullScreen && !isInFullScreen()) setFullScreen(false);
}

void Engine::onWindowRestore() {
    // The same mismatch as in onWindowResize, settled the other way: the flag wins and the stage
    // is marked full screen again.
    if (isFullScreen && !isInFullScreen() && stage) stage->markWindowFullScreen();
}

void Engine::onKeyDown(const rt::ObjectPtr& event) {
    if (isFullScreen && event && event->getFieldByName("keyCode").toInt() == ESCAPE) setFullScreen(false);
}

void Engine::onFocus() { focusChanged(false); }

void Engine::onFocusLost() { focusChanged(true); }

void Engine::focusChanged(bool lost) {
    if (whenFocusChangedListeners) invokeListeners2(whenFocusChangedListeners, lost);
}

void Engine::addShader(const rt::ObjectPtr& pass, bool addToDisplay) {
    // Only a pass that draws to the screen can displace others, but when it does, clearShaders
    // drops the off-screen passes as well.
    if (shaders && drawsToScreen(rt::Dynamic(pass))) {
        for (const rt::Dynamic& existing : shaders->items()) {
            if (!drawsToScreen(existing)) continue;
            RT_TRACE(CLASS, "Enabling a shader over an existing shader. Clearing existing shader first.");
            clearShaders();
            // Must leave the loop: clearShaders has just replaced the array being walked.
            break;
        }
    }
    if (addToDisplay) {
        auto layer = containerOf(shaderLayer);
        auto view = std::dynamic_pointer_cast<fw::DisplayObject>(pass);
        if (layer && view) layer->addChild(view);
    }
    if (!shaders) shaders = rt::Array::make();
    shaders->push(pass);
}

void Engine::clearShaders() {
    if (auto layer = containerOf(shaderLayer)) layer->removeChildren();
    shaders = rt::Array::make();
}

// Nothing to rebuild before the first pass.
void Engine::resetShaders() {
    if (!shaders) return;
    for (const rt::Dynamic& pass : shaders->items())
        if (auto shader = pass.as<engine::ScreenShader>()) shader->rebuild();
}

void Engine::toggleShadersForHUD() {
    if (!shaderLayer || !hudLayer || !root) return;
    auto container = containerOf(root);
    auto shaderView = engine::displayObjectOf(shaderLayer);
    auto hudView = engine::displayObjectOf(hudLayer);
    if (!container || !shaderView || !hudView) return;
    // A swap makes sense only between two direct children of the root container. Calling again
    // restores the former order.
    if (shaderView->get_parent() != container || hudView->get_parent() != container) return;
    container->swapChildren(shaderView, hudView);
}

void Engine::setColorBackground() {
    if (auto s = std::dynamic_pointer_cast<models::Scene>(scene)) setColorBackground(s->colorBackground);
}

void Engine::setColorBackground(const rt::ObjectPtr& background) {
    auto* drawable = dynamic_cast<models::Background*>(background.get());
    if (!drawable || !colorLayer) return;
    auto graphics = colorLayer->graphics();
    if (!graphics) return;
    drawable->draw(graphics.get(), 0, 0, static_cast<int>(screenWidth * SCALE), static_cast<int>(screenHeight * SCALE));
}

void Engine::setStatsVisible(bool visible) {
    // The overlay pointer itself is the visible state, so repeated calls with the same value do
    // nothing.
    if (visible == (stats != nullptr)) return;
    if (visible) {
        auto overlay = std::make_shared<ovaltools::debug::Stats>();
        stats = overlay;
        if (!stage) return;
        stage->addChild(overlay);
        // Placed against the right edge: a stage 640 wide and an overlay 70 wide give x = 570.
        overlay->set_x(stage->stageWidth() - overlay->get_width());
        overlay->set_y(0);
    } else {
        if (stage) stage->removeChild(std::dynamic_pointer_cast<fw::DisplayObject>(stats));
        stats = nullptr;
    }
}

}  // namespace com::tessary
