#pragma once
// What the dialogue scenes before the treasures share: their opening (the
// music, the frame and the hero's walk up to the first panel), the start of
// a Continue chain for every hero, and the Skip that leaves with the
// treasure scene's music queued behind the fade.

#include "scripts/story/Timeline.h"

namespace scripts::story {

class Dialogue {
public:
    Dialogue() = delete;

    struct Opening {
        int music;  // looped on channel 0; 0 for none
        int delay;
        int stop, talk, panelAfter;
        double runSpeed;
        int panel;
        double panelX, panelY;
    };

    // The frame, the music and the opening chain for every hero.
    static void open(const Opening& opening);
    // The chain bound to every live hero, its first step after its delay.
    static void forHeroes(const Timeline::Chain& steps);
    // Pause 0, the switch, and the treasure music looped 400 ms later.
    static void skipTo(int scene, double outSeconds, double inSeconds);

    static constexpr int TREASURE_MUSIC = 637;
};

}  // namespace scripts::story
