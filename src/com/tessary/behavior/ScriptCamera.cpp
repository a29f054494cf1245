/*
 * Answers scripts' questions about the view, the stage and gravity, and passes their requests for
 * shaking, full screen and debug drawing to the engine. Screen, stage and unit readings use
 * Engine's statics and need no engine instance; the rest of the engine calls fetch it through
 * Script::liveEngine() and skip their work when that is null. Gravity is kept both in the engine's
 * fields and in the physics world: the setter writes to each that exists, and the getter picks one
 * by physics mode.
 */
#include "com/tessary/behavior/ScriptCamera.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/StageView.h"
#include "com/tessary/engine/PhysicsWorld.h"
#include "com/tessary/engine/SceneActor.h"
#include "framework/app/Mouse.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Graphics.h"
#include "framework/display/Stage.h"
#include "framework/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

#include <algorithm>

namespace com::tessary::behavior {

std::shared_ptr<engine::SceneActor> ScriptCamera::getCamera() {
    auto e = Script::liveEngine();
    return e ? e->camera : nullptr;
}

// The camera position is held in scaled pixels, so the scale is divided out: cameraX 200 at SCALE
// 2 gives 100.
double ScriptCamera::getScreenX() { return Engine::cameraX / Engine::SCALE; }
double ScriptCamera::getScreenY() { return Engine::cameraY / Engine::SCALE; }
// With the left edge at 100 and a screen width of 640 the centre is 420. Multiplying by 0.5 keeps
// the half pixel of an odd width, where dividing the integer by 2 would lose it.
double ScriptCamera::getScreenXCenter() { return getScreenX() + Engine::screenWidth * 0.5; }
double ScriptCamera::getScreenYCenter() { return getScreenY() + Engine::screenHeight * 0.5; }
int ScriptCamera::getScreenWidth() { return Engine::screenWidth; }
int ScriptCamera::getScreenHeight() { return Engine::screenHeight; }
int ScriptCamera::getStageWidth() { return Engine::stage ? Engine::stage->stageWidth() : 0; }
int ScriptCamera::getStageHeight() { return Engine::stage ? Engine::stage->stageHeight() : 0; }

void ScriptCamera::setOffscreenTolerance(double top, double left, double bottom, double right) {
    // The run-time's cut: toward zero, NaN 0, out-of-range values clamped.
    const auto cut = [](double v) { return rt::Dynamic(v).toInt(); };
    // Each side is cut separately: 10.9 becomes 10 and -10.9 becomes -10.
    if (auto e = Script::liveEngine()) e->setOffscreenTolerance(cut(top), cut(left), cut(bottom), cut(right));
}

void ScriptCamera::startShakingScreen(std::optional<double> intensity, std::optional<double> duration) {
    // The two defaults are independent: an intensity of 0.1 given alone still shakes for 0.5
    // seconds.
    if (auto e = Script::liveEngine()) e->shakeScreen(intensity.value_or(0.05), duration.value_or(0.5));
}

void ScriptCamera::stopShakingScreen() {
    if (auto e = Script::liveEngine()) e->stopShakingScreen();
}

void ScriptCamera::toggleFullScreen() {
    if (auto e = Script::liveEngine()) e->toggleFullScreen();
}

void ScriptCamera::hideCursor() { fw::Mouse::hide(); }
void ScriptCamera::showCursor() { fw::Mouse::show(); }

std::shared_ptr<fw::BitmapData> ScriptCamera::captureScreenshot() {
    // A negative stage size is raised to 0, so the image is never asked for with a negative width
    // or height.
    const int w = std::max(getStageWidth(), 0);
    const int h = std::max(getStageHeight(), 0);
    // The fill is fully transparent, so places where the stage draws nothing stay clear in the
    // picture.
    auto image = std::make_shared<fw::BitmapData>(w, h, true, 0u);
    // Only the framework's stage can be pictured; other stages give the
    // empty image.
    if (auto stage = Engine::stage ? Engine::stage->displayStage() : nullptr)
        image->draw(stage, nullptr, nullptr, rt::Dynamic(), nullptr, true);
    // The result is never null; without a stage it is an image of size 0 by 0.
    return image;
}

namespace {
// The physics debug drawing lies on the engine's debug layer.
void setDebugDrawing(bool on) {
    // The flag is set before the checks below, so it changes even in simple physics or when no
    // engine is live.
    Engine::DEBUG_DRAW = on;
    if (Engine::NO_PHYSICS) return;
    auto e = Script::liveEngine();
    // The layer is cleared when switching on as well as off; without this, switching off would
    // leave the last outlines on the screen.
    if (e && e->debugLayer)
        if (auto g = e->debugLayer->graphics()) g->clear();
}
}  // namespace

void ScriptCamera::enableDebugDrawing() { setDebugDrawing(true); }
void ScriptCamera::disableDebugDrawing() { setDebugDrawing(false); }

std::shared_ptr<fw::Point> ScriptCamera::getGravity() {
    auto e = Script::liveEngine();
    // This point is new on each call, so the caller may keep or change it without touching the
    // world's gravity.
    if (!Engine::NO_PHYSICS && e && e->world) return std::make_shared<fw::Point>(e->world->gravityX(), e->world->gravityY());
    if (!Script::dummyVec) Script::dummyVec = std::make_shared<fw::Point>();
    // Without an engine both parts are set to 0, so values from an earlier call do not linger in
    // the shared point.
    Script::dummyVec->x = e ? e->gravityX : 0;
    Script::dummyVec->y = e ? e->gravityY : 0;
    return Script::dummyVec;
}

void ScriptCamera::setGravity(double x, double y) {
    auto e = Script::liveEngine();
    if (!e) return;
    // The engine's fields are written in both modes, because getGravity reads them whenever there
    // is no world to ask. In physics mode it reads the world, so the world has to be given the
    // same values too.
    e->gravityX = x;
    e->gravityY = y;
    if (!Engine::NO_PHYSICS && e->world) e->world->setGravity(x, y);
}

int ScriptCamera::getStepSize() { return Engine::STEP_SIZE; }
double ScriptCamera::toPhysicalUnits(double value) { return Engine::toPhysicalUnits(value); }
double ScriptCamera::toPixelUnits(double value) { return Engine::toPixelUnits(value); }

// The strings are the names under which scripts find these functions, so renaming a C++ method
// must leave its string alone, and a new function needs an entry here to be found by name.
void ScriptCamera::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptCamera::getCamera>("getCamera")
        .staticMethod<&ScriptCamera::getScreenX>("getScreenX")
        .staticMethod<&ScriptCamera::getScreenY>("getScreenY")
        .staticMethod<&ScriptCamera::getScreenXCenter>("getScreenXCenter")
        .staticMethod<&ScriptCamera::getScreenYCenter>("getScreenYCenter")
        .staticMethod<&ScriptCamera::getScreenWidth>("getScreenWidth")
        .staticMethod<&ScriptCamera::getScreenHeight>("getScreenHeight")
        .staticMethod<&ScriptCamera::getStageWidth>("getStageWidth")
        .staticMethod<&ScriptCamera::getStageHeight>("getStageHeight")
        .staticMethod<&ScriptCamera::setOffscreenTolerance>("setOffscreenTolerance")
        .staticMethod<&ScriptCamera::startShakingScreen>("startShakingScreen")
        .staticMethod<&ScriptCamera::stopShakingScreen>("stopShakingScreen")
        .staticMethod<&ScriptCamera::toggleFullScreen>("toggleFullScreen")
        .staticMethod<&ScriptCamera::hideCursor>("hideCursor")
        .staticMethod<&ScriptCamera::showCursor>("showCursor")
        .staticMethod<&ScriptCamera::captureScreenshot>("captureScreenshot")
        .staticMethod<&ScriptCamera::enableDebugDrawing>("enableDebugDrawing")
        .staticMethod<&ScriptCamera::disableDebugDrawing>("disableDebugDrawing")
        .staticMethod<&ScriptCamera::getGravity>("getGravity")
        .staticMethod<&ScriptCamera::setGravity>("setGravity")
        .staticMethod<&ScriptCamera::getStepSize>("getStepSize")
        .staticMethod<&ScriptCamera::toPhysicalUnits>("toPhysicalUnits")
        .staticMethod<&ScriptCamera::toPixelUnits>("toPixelUnits");
}

}  // namespace com::tessary::behavior
