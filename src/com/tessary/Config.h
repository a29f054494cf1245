#pragma once
// The game's configuration settings the engine reads. Filled by loading
// "config/game-config.json"; until then every setting is false or 0.

namespace com::tessary {

class Config {
public:
    static inline bool landscape = false;
    static inline int initSceneID = 0;
    // 0 normal, 1 simple, 2 minimal.
    static inline int physicsMode = 0;
    static inline bool antialias = false;
    static inline bool pixelsnap = false;
    static inline bool disposeImages = false;
    static inline bool startInFullScreen = false;
    static inline bool showConsole = false;
    static inline bool debugDraw = false;
};

}  // namespace com::tessary
