#pragma once
// A small game for the pause menu's items, the option toggles and the
// HUD's pieces: every type 32 x 16 with the looks "1" to "4" (the banner
// 1012 is 100 wide), a 320 x 180 screen, a level carrying the real scene
// functions and music behaviours, the scenes Quit leads to, and one scene
// per type holding a single actor of it at (100, 60), with and without the
// music behaviour. A watching scene behaviour ("Hud Watch") counts the
// "Start" events it hears.

#include "com/tessary/behavior/SceneScript.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <string>

namespace hudtest {

class HudWatch : public com::tessary::behavior::SceneScript {
public:
    static inline int starts = 0;
    void init() override {}
};

// The level: "Level Number" 15, scene functions, music, watch.
inline constexpr int LEVEL = 1;
// The same level's pause menu items placed in a scene without the scene
// functions behaviour: a 618 and a 620.
inline constexpr int NO_FUNCTIONS = 2;
// A death-counter backdrop placed before a plain actor on the same layer.
inline constexpr int BACKDROP_FIRST = 4;
// 1280 x 180, nothing placed: for the overlays and the banner.
inline constexpr int WIDE = 3;
// The lone scene of a type, with music; and without it.
inline constexpr int labOf(int type) { return 10000 + type; }
inline constexpr int bareLabOf(int type) { return 20000 + type; }

inline constexpr int TYPES[] = {614,  616,  618,  620,  622,  1020, 1012, 1093, 1095, 1148, 1150, 1162, 1184,
                                1186, 1188, 1124, 1126, 1128, 1089, 1136, 1134, 1083, 1087, 1091};
inline constexpr int PLAIN[] = {1085, 557, 1166};

testsupport::ContentFolder& game();

// The middle of the first live actor of the type, in window pixels.
double middleX(testsupport::ScriptBench& bench, int type);
double middleY(testsupport::ScriptBench& bench, int type);
// The pointer onto the actor (heard a step later), the button down, then up.
void click(testsupport::ScriptBench& bench, int type);
// The same, twice within two steps.
void tap(testsupport::ScriptBench& bench, const std::string& control);

}  // namespace hudtest
