#pragma once
// The game folder the player-in-a-level tests play: the player (473) with
// its death handling and its fall, the cameras on actors of their own, the
// five deadly surfaces, the death actors, a door with the controls it
// clears and the burst pieces it throws, one small scene per subject.

#include "support/ContentFolder.h"

#include <string>

namespace playertest {

// Scenes.
constexpr int SMOOTH_15 = 10, SMOOTH_0 = 11, SMOOTH_MINUS_3 = 12, FOLLOW = 13, FOLLOW_2 = 14;
constexpr int HAZARDS = 20, PIT = 30, PIT_TWO = 31, DOOR = 40, TWO_PLAYERS = 41;

// Actor types beside the game's own ids.
constexpr int PLAYER = 473, DEATH_BODY = 511, MARKER = 517, LASER = 910;
constexpr int SAND = 600, WATER = 601, FIRE = 602, LAVA = 603, ELECTRIC = 604, SPENT_LAVA = 605;
constexpr int ENEMY = 620, BLOCK = 621, CAMERA_MAN = 630, PIT_BODY = 640;
constexpr int DOOR_TYPE = 650, CLOSED_DOOR = 651, OFFSET_DOOR = 652;
constexpr int PIECE = 497, FLASH = 958;

// The game, and the same game lacking one actor type (built once each).
testsupport::ContentFolder& playerGame();
testsupport::ContentFolder& playerGameWithout(int typeID);
std::string playerGameDescription(int missingType);

}  // namespace playertest
