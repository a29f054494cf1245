#pragma once
// A small game for the hub and the boss scene: the hub 73 (1024 x 192, its
// exits 0 and 2 at the edges, the door trigger 1 at x 720 - 752, the door
// at (848, 96)), the boss scene 76 (a rising actor 2, a door, the goal 0 at
// x 592 and the player at (32, 120)), and the empty scenes 62, 75 and 77.
// "Scene Functions Behavior" is a stand-in without handlers, the player's
// "Camera Follow Player" one without effect. Every type but the player
// ignores gravity; nothing stands on a floor.

#include "support/ContentFolder.h"

#include <set>
#include <string>

namespace hubtest {

// The types left out of the content (a trophy, a panel, the bars...).
std::string hubGameJson(const std::set<int>& without = {});

inline testsupport::ContentFolder& hubGame() {
    static testsupport::ContentFolder game(hubGameJson(), true);
    return game;
}

}  // namespace hubtest
