#pragma once
// The scripts' camera, screen and physics statics: the view rectangle,
// the stage, screen shake, full screen, the pointer, physics debug drawing,
// gravity and unit conversion. The state is the engine's; these read it or
// hand on to it. Script's statics of the same names forward here.

#include <memory>
#include <optional>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace fw {
class BitmapData;
class Point;
}  // namespace fw

namespace com::tessary::engine {
class SceneActor;
}

namespace com::tessary::behavior {

class Script;

class ScriptCamera {
public:
    ScriptCamera() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    static std::shared_ptr<engine::SceneActor> getCamera();
    // Scene pixels: the view's left and top edges.
    static double getScreenX();
    static double getScreenY();
    // The edge plus half the logical screen, which is not divided by the scale.
    static double getScreenXCenter();
    static double getScreenYCenter();
    // Game pixels.
    static int getScreenWidth();
    static int getScreenHeight();
    // Window pixels; 0 without a stage.
    static int getStageWidth();
    static int getStageHeight();
    // Pixels, cut toward zero; they last until the next scene load.
    static void setOffscreenTolerance(double top, double left, double bottom, double right);
    // Intensity: fraction of the screen (0.05 when not given); duration:
    // seconds (0.5 when not given).
    static void startShakingScreen(std::optional<double> intensity, std::optional<double> duration);
    static void stopShakingScreen();
    static void toggleFullScreen();
    static void hideCursor();
    static void showCursor();
    // The whole stage drawn into a new transparent image of its size.
    static std::shared_ptr<fw::BitmapData> captureScreenshot();
    static void enableDebugDrawing();
    static void disableDebugDrawing();

    // Physics units. In simple physics (or before a world exists) the
    // answer is Script::dummyVec, overwritten by the next call.
    static std::shared_ptr<fw::Point> getGravity();
    static void setGravity(double x, double y);
    // Milliseconds.
    static int getStepSize();
    static double toPhysicalUnits(double value);
    static double toPixelUnits(double value);
};

}  // namespace com::tessary::behavior
