#pragma once
// The game's root sprite. On reaching the stage it decides the screen
// scaling: window size, asset scale (Engine.SCALE, Engine.IMG_BASE), its own
// on-screen scale and offset, and the logical size of the game's view. When
// the preloader is done it creates the engine with itself as root. It also
// switches tracing on or off and starts a whole-game reload.

#include "framework/display/Sprite.h"
#include "runtime/Trace.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {
class Window;
}

namespace rt {
class ClassInfo;
}

class Universal final : public fw::Sprite {
public:
    // What the scaling is decided from. Sizes in pixels.
    struct ScreenInput {
        int stageWidth = 0;
        int stageHeight = 0;
        double gameScale = 1;
        int scaleMode = 0;
        // Names of the enabled asset scales ("1x" .. "4x").
        std::vector<std::string> enabledScales;
        bool full = false;
        // The display's size, used in full screen.
        double fullScreenWidth = 0;
        double fullScreenHeight = 0;
    };

    // What it decides.
    struct ScreenLayout {
        double windowWidth = 0;
        double windowHeight = 0;
        bool scaled = false;
        double theoreticalScale = 1;
        double scale = 1;
        std::string imgBase = "1x";
        double scaleX = 1;
        double scaleY = 1;
        double x = 0;
        double y = 0;
        double logicalWidth = 0;
        double logicalHeight = 0;
        bool isStandardIOS = false, isExtendedIOS = false, isIPhone6 = false, isIPhone6Plus = false, isIPhoneX = false,
             isTabletIOS = false;
    };

    // The application window (observed; the application owns it).
    static inline std::weak_ptr<fw::Window> window;
    // The application entry class, reached by name for reloadGame and reloadListeners.
    static inline const rt::ClassInfo* am = nullptr;
    // The trace function in force before tracing was first set up.
    static inline std::optional<rt::TraceFunction> oldTrace;
    static inline double windowWidth = 0;
    static inline double windowHeight = 0;
    // Game pixels.
    static inline double logicalWidth = 0;
    static inline double logicalHeight = 0;

    Universal();

    void onAdded();
    // Decides the scaling and applies it to the window, this sprite and the engine statics.
    void initScreen(bool full);
    void initServices() {}
    // Creates the engine with this sprite as its root.
    void preloaderComplete();

    static ScreenLayout computeLayout(const ScreenInput& input);
    static void initWindow(const std::shared_ptr<fw::Window>& w);
    // Tracing on when forced or outside release mode, else off.
    static void setupTracing(bool force = false);
    static void reloadGame();
    static void addReloadListener(const rt::FunctionPtr& listener);
    // Puts the statics back to their start (the process is ending).
    static void clearStatics();

private:
    rt::FunctionPtr onAddedListener_;
};
