#pragma once
// A small game for the ending chain: the rain scene 77, an empty dialogue
// scene 78, the closing scene 79 (actor 2 above region 0, two 1039s and a
// stray actor 3), the finishing scene 87 (actor 1), the pause 24, the
// title 2 and a bare stage 500 whose view can be moved, for the debris.

#include "support/ContentFolder.h"

#include <string>

namespace endingtest {

// `withRegion` false: scene 79 has no region 0. `simpleDebris`: the
// debris types in simple physics.
std::string endingGameJson(bool withRegion = true, bool simpleDebris = false);

inline testsupport::ContentFolder& endingGame() {
    static testsupport::ContentFolder game(endingGameJson(), true);
    return game;
}

}  // namespace endingtest
