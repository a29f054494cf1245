#pragma once
// A small game for the mouse buttons: every type 32 x 16 with the looks
// "1", "2", "3", "normal", "hover" and "pressed", one button behaviour per
// type, and one scene per case holding its buttons (at (100, 60) unless
// said otherwise) with their values, watched by a scene behaviour that
// records what the "Space" control's listeners hear.

#include "com/tessary/behavior/SceneScript.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <string>
#include <vector>

namespace buttontest {

class SpaceWatch : public com::tessary::behavior::SceneScript {
public:
    struct Heard {
        bool pressed;
        bool released;
    };
    static inline std::vector<Heard> heard;
    void init() override;
};

// Actor types.
enum Type {
    STAGE = 5501,
    TEMPLE,
    BACK,
    TRIAL,
    TROPHY,
    SWITCH,
    URL,
    URL_IOS,
    URL_ANDROID,
    ONSCREEN,
    VIRTUAL,
    CHARTBOOST,
    RECORD,
};

// Scenes the buttons lead to; scene 99 is none of the game.
inline constexpr int TARGET_A = 1, TARGET_B = 2, TARGET_C = 3;

// Scenes of the cases.
inline constexpr int STAGE_SCENE = 100;         // unlock 5, to A, music 9001
inline constexpr int STAGE_NO_TARGET = 101;     // unlock 5, no scene, no music
inline constexpr int STAGE_ODD_TARGET = 102;    // unlock 5, scene 99
inline constexpr int TEMPLE_SCENE = 103;        // unlock 5, to B
inline constexpr int BACK_SCENE = 104;          // to C, in a 640 x 360 scene
inline constexpr int TRIAL_SCENE = 105;         // time trial to A, a trophy at (200, 60)
inline constexpr int SWITCH_UNSET = 106;        // no "Next Scene"
inline constexpr int URL_SCENE = 107;           // URL_ADDRESS; iOS at (200, 60), Android at (200, 120)
inline constexpr int URL_SCRIPT = 108;          // "javascript:void(0)"
inline constexpr int ONSCREEN_SCENE = 109;      // "Space"
inline constexpr int ONSCREEN_SLIDE = 110;      // "Space", "Allow Slide"
inline constexpr int ONSCREEN_MOBILE = 111;     // "Space", "Show Only in Mobile Games"
inline constexpr int ONSCREEN_UNDEFINED = 112;  // "Nope", no such control
inline constexpr int STUBS = 113;               // every self-removing button and the stubs
// To B, "Out Time" 2, "In Time" 5; the style is SWITCH_STYLES[i].
inline constexpr int SWITCH_FIRST = 200;
inline const std::vector<std::string> SWITCH_STYLES = {"Fade",      "Blinds",   "Bubbles",    "Spotlight",  "Blur",        "Box",
                                                       "Crossfade", "Slide Up", "Slide Down", "Slide Left", "Slide Right", "fade"};

inline const std::string URL_ADDRESS = "https://example.org/bramble?from=menu&x=1";

testsupport::ContentFolder& game();

// Window pixels of the middle of the first live actor of the type.
double middleX(testsupport::ScriptBench& bench, int type);
double middleY(testsupport::ScriptBench& bench, int type);
// The pointer enters (noticed a step later), the button goes down and, a
// step later, up.
void click(testsupport::ScriptBench& bench, int type);

}  // namespace buttontest
