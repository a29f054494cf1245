#pragma once
// The game the platform tests play: the pack's behaviour definitions for
// platforms (content/game/behaviours/platforms.json) on small scenes. A
// moving-platform case is an actor type per class name with the case's
// values, each on a scene of its own without gravity; the riding, one-way
// and golden scenes use the pack's attachments of 473, 743 and 960.

#include "support/ContentFolder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platformtest {

// The two class names of the moving platform's behaviour.
constexpr int MOTION_CLASSES[] = {242, 352};

// One moving platform: its attachment's values.
struct MotionCase {
    const char* name;
    nlohmann::json values;
};
// The cases, in the order of their scenes.
const std::vector<MotionCase>& motionCases();
// The scene of case `index` under the class `behaviour` (242 or 352), with
// the platform (type motionType) at (100, 100) and a block at (300, 300).
int motionScene(int index, int behaviour);
int motionType(int index, int behaviour);

// Actor types beside the game's own (473 player, 743 one-way, 960 golden,
// 1234 rolling rock).
constexpr int PLAYER = 473, ONE_WAY = 743, GOLDEN = 960, ROCK = 1234;
constexpr int BLOCK = 30, RIDE_PLATFORM = 31, OTHER_GROUP_PLATFORM = 32, RESTING_PLATFORM = 33, FLOOR = 34;
constexpr int ONE_WAY_NO_TYPE = 35, SLOW_GOLDEN = 36;
constexpr int PLATFORMS_GROUP = 4, BLOCKS_GROUP = 7;

// Scenes. Riding, with gravity: the player stands at (80, 120) on a
// platform at (64, 144) moving up and right at 5 (RIDE), on one of another
// group (RIDE_OTHER), on one at rest (RIDE_REST). Without gravity, every
// actor apart (RIDE_APART): the player (40, 40), a moving platform
// (200, 40), a rolling rock (40, 200), a block (200, 200).
constexpr int RIDE = 10, RIDE_OTHER = 11, RIDE_REST = 12, RIDE_APART = 13;
// One-way, with gravity: the platform 64 x 8 at (64, 100) and the player
// below it at (80, 140) on a floor of blocks at 164 (ONE_WAY_JUMP); a block resting
// on the platform, the player below to the left (ONE_WAY_BLOCK); no player
// (ONE_WAY_ALONE); two players, the second below (ONE_WAY_TWO); a platform
// whose player type is missing (ONE_WAY_BAD).
constexpr int ONE_WAY_JUMP = 20, ONE_WAY_BLOCK = 21, ONE_WAY_ALONE = 22, ONE_WAY_TWO = 23, ONE_WAY_BAD = 24;
// Golden platforms at (100, 100), no gravity: the pack's (GOLDEN_SCENE) and
// one with "X-Speed" 0 (GOLDEN_STILL).
constexpr int GOLDEN_SCENE = 30, GOLDEN_STILL = 31;

// The pack's attachments of an actor type, the platform behaviours only.
nlohmann::json packAttachments(const std::string& file, int typeID);

// Built once.
testsupport::ContentFolder& platformGame();

}  // namespace platformtest
