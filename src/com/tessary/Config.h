#pragma once
// The game's configuration: the settings read from "config/game-config.json"
// and the build's flags, which decide which "config-<flag>" sections of the
// file apply. Loaded once at start; loading again reports every changed
// setting and applies what can change at run time.

#include "runtime/Dynamic.h"

#include <functional>
#include <string>

namespace com::tessary {

class Config {
public:
    Config() = delete;

    static constexpr const char* FILE_PATH = "config/game-config.json";
    // The file load() reads: FILE_PATH unless the program was told another.
    static inline std::string filePath = FILE_PATH;

    // What a reload does when a setting changed. A reaction whose hook is
    // empty is skipped; whoever owns the reacting part installs its hook.
    struct ReloadHooks {
        // debugDraw turned off: wipe what the physics debug drawer drew.
        std::function<void()> clearDebugDrawing;
        // keys changed: define the controls again.
        std::function<void()> loadInputConfig;
        // releaseMode or useGciLogging changed: tracing on or off.
        std::function<void(bool enabled)> setupTracing;
        // showConsole changed. By default the running engine's overlay.
        std::function<void(bool visible)> setStatsVisible;
        // A setting that only a restart can apply changed.
        std::function<void()> reloadGame;
        // autoscaleImages changed: every image wrapper under the root.
        std::function<void(bool autoscale)> applyAutoscale;
        // A setting of the screen scaling changed.
        std::function<void()> reloadScreen;
    };
    static ReloadHooks hooks;

    // The merged configuration object; null until the first load. Beside
    // the settings it may hold "gameAttributes", which the engine sets over
    // the content's defaults when it begins.
    static rt::RecordPtr data;
    // The build's flags (flag -> value); only their presence matters.
    static rt::MapPtr defines;

    // Window size used when the file gives no usable stage size or scale.
    static constexpr int FALLBACK_STAGE_WIDTH = 1136;
    static constexpr int FALLBACK_STAGE_HEIGHT = 640;
    static constexpr double FALLBACK_GAME_SCALE = 1.0;
    // A larger gameScale is read as this: the window is clamped to the
    // display anyway, and sizes derived from the scale stay integers.
    static constexpr double MAX_GAME_SCALE = 1000.0;

    // The settings, in the order setStaticFields assigns them.
    static inline bool landscape = false;
    static inline bool autorotate = false;
    // A ScaleMode value.
    static inline int scaleMode = 0;
    // Game pixels.
    static inline int stageWidth = 0;
    static inline int stageHeight = 0;
    static inline int initSceneID = 0;
    // 0 normal, 1 simple, 2 minimal.
    static inline int physicsMode = 0;
    static inline double gameScale = 0.0;
    static inline bool antialias = false;
    static inline bool pixelsnap = false;
    static inline bool autoscaleImages = false;
    static inline bool startInFullScreen = false;
    static inline bool disposeImages = false;
    static inline bool adPositionBottom = false;
    static inline bool testAds = false;
    static inline bool releaseMode = false;
    static inline bool showConsole = false;
    static inline bool debugDraw = false;
    static inline bool disableBackButton = false;
    static inline bool useGciLogging = false;
    // Control name -> its list of key names; null when the file has none.
    static rt::MapPtr keys;
    // The enabled asset scales (shared graphics::Scale objects); null when
    // the file has none.
    static rt::ArrayPtr scales;
    // Text or null.
    static rt::Dynamic toolsetInterfaceHost;
    static rt::Dynamic toolsetInterfacePort;
    static rt::Dynamic buildConfig;

    // Reads filePath and loads it as a reload (a first load when nothing is
    // loaded yet). A missing or invalid file is traced and raises.
    static void load();
    // A first load when nothing is loaded or `reload` is false; otherwise a
    // reload with change reports. Invalid JSON raises and changes nothing.
    static void loadFromString(const std::string& text, bool reload = true);
    // Copies the fields of `source` into `out`, descending into the
    // "config-<flag>" objects of the flags in `defines`; returns `out`.
    static rt::RecordPtr loadMap(const rt::RecordPtr& source, const rt::RecordPtr& out);
    static void setStaticFields();
    // A new text map with every field of the object.
    static rt::MapPtr asMap(const rt::Dynamic& object);
};

}  // namespace com::tessary
