#pragma once
// A small game for the menus' buttons, entries and screens: every type
// 32 x 16 with the looks "1" and "2" and its own event script where it has
// one, a 320 x 180 screen, the scenes the buttons lead to, and one scene
// per type holding a single actor of it at (100, 60) with a watching scene
// behaviour ("Menu Watch": the "Esc" key states and the "Test" events it
// hears). The options screens are twice the screen's size.

#include "com/tessary/behavior/SceneScript.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <string>
#include <utility>
#include <vector>

namespace menutest {

class MenuWatch : public com::tessary::behavior::SceneScript {
public:
    struct Heard {
        bool pressed;
        bool released;
    };
    static inline std::vector<Heard> esc;
    static inline int tests = 0;
    static void forget() {
        esc.clear();
        tests = 0;
    }

    void init() override;
};

inline constexpr int SCRIPTED[] = {561, 559,  1230, 1228, 1321, 1326, 1330, 1332, 1154, 612,  1174, 1176, 1178, 1180, 641, 639, 565,  567,
                                   1334, 569, 571,  573,  1312, 553,  488,  1182, 1166, 555,  557,  1346, 486,  490,  1172, 1170, 1164};
inline constexpr int PLAIN[] = {1083, 1087, 1128};

// The lone scene of a type.
inline constexpr int labOf(int type) { return 10000 + type; }
// Scene 1321 over two 1128s at (100, 150) and (200, 150).
inline constexpr int TRIAL_MENU = 20001;
// Scene 22 without its return entry; scene 112 whose content sets the selection to 7.
inline constexpr int BARE_RETURN_PAGE = 20022;
inline constexpr int ODD_ERASE_SCREEN = 20112;

testsupport::ContentFolder& game();
// The same without any sound.
testsupport::ContentFolder& soundlessGame();

// A click in the middle of a live actor of the type: the pointer enters
// (the actor notices it a step later), the button goes down and, a step
// later, up.
void click(testsupport::ScriptBench& bench, int type);
// Window pixels of the middle of the first live actor of the type.
double middleX(testsupport::ScriptBench& bench, int type);
double middleY(testsupport::ScriptBench& bench, int type);

}  // namespace menutest
