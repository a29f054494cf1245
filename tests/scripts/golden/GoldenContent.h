#pragma once
// A small game for the Golden levels' and the rock spawners' scripts:
// every scene of the family with its class as the scene's behaviour, the
// regions 0 to 7 in a row (x 300 + 100 * id, y 300, 40 pixels square; a
// scene lacks those `missing` names), a player (placed actor 1), a beam
// emitter of each kind, a flame emitter of each kind, a crate of another
// group, a laser shot and the four reflectors.

#include "support/ContentFolder.h"

#include <set>
#include <string>

namespace goldentest {

struct GoldenGame {
    // Types left out of the content, to show their absence is survived.
    std::set<int> missingTypes{};
    // Per scene, the region ids it lacks.
    std::set<std::pair<int, int>> missingRegions{};
};

// Placed actors (aid) of every scene.
constexpr int PLAYER = 1;
constexpr int CRATE = 2;
// Beam emitters 987, 979, 950, 946, flame emitters 835, 833: aid 10 + row.
constexpr int EMITTER_BASE = 10;
constexpr int REFLECTOR = 20;  // a 972

std::string goldenDescription(const GoldenGame& game);

testsupport::ContentFolder& golden();

}  // namespace goldentest
