#pragma once
// The data files of a game without scenes (game, scenes, resources and
// behaviours), for tests that run the start-up on a manifest of their own:
// the engine starts on them and finds no scene to enter.

#include <string>

namespace testsupport {

// Writes the files under `folder`/assets/data and returns their manifest
// entries (JSON objects separated by commas, preloaded).
std::string writeGameData(const std::string& folder);

}  // namespace testsupport
