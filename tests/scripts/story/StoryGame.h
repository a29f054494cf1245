#pragma once
// A small game for the story scripts: the intro scene 21 with one hero
// left of the view, the title card's scene 106 (no script), a bare stage
// 500 for panels and a stage 501 whose script builds the frame and one
// more actor (type 700). Every panel type, the prompt, the skip button,
// the bars, the masks and the overlays carry their scripts.

#include "support/ContentFolder.h"

#include <string>
#include <vector>

namespace storytest {

constexpr int PANELS[] = {605, 628, 757, 882, 884, 888, 1282, 1295, 1299, 1024, 1032, 1034, 1036, 1053, 1055, 1062, 1064};

// `heroes` cutscene heroes in scene 21, at x -20, -40, ...
std::string storyGameJson(int heroes, bool withPrompt = true, bool withPanels = true);

inline testsupport::ContentFolder& storyGame() {
    static testsupport::ContentFolder game(storyGameJson(1), true);
    return game;
}

}  // namespace storytest
