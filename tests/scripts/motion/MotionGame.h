#pragma once
// The game folder the motion tests play: path followers, an orbiter and its
// origin, an actor that wraps around a 640 px scene, a crate that bursts
// when it dies, faders, actors kept simulated off screen and ones recycled
// when they leave it, one small scene per subject. The path and orbit
// scenes carry a scene behaviour "Game Debugger" (a test class).

#include "support/ContentFolder.h"

namespace motiontest {

// Scenes.
constexpr int PATH = 1, THREE_NODES = 2, ORBIT = 3, WRAP = 4, UTILITIES = 5;

// Actor types.
constexpr int FOLLOWER = 700, THREE_NODE_FOLLOWER = 701, ORIGIN = 710, ORBITER = 711, WRAPPER = 720;
constexpr int CRATE = 730, PIECE = 497, FLASH = 958;
constexpr int FADE_AT_ONCE = 740, FADE_ON_REQUEST = 741, SIMULATED = 750, SIMULATED_BULLET = 751, PLAIN = 752, LEAVER = 760;

// Behaviour names as the content gives them.
inline constexpr const char* FOLLOW_PATH = "Follow Path";
inline constexpr const char* ROTATE = "Rotate Around Actor";
inline constexpr const char* WRAP_AROUND = "Wrap Around Scene";
inline constexpr const char* EXPLODE = "Explode On Death";
inline constexpr const char* FADE = "Fade After Time";

// The game (built once), and the same game lacking one actor type.
testsupport::ContentFolder& motionGame();
testsupport::ContentFolder& motionGameWithout(int typeID);

}  // namespace motiontest
