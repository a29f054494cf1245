#pragma once
// The game's pack with the scenes and actor types made only for tests over
// it (content/game-proving/game.json), built like ContentFolder::gamePack:
//   static auto grounds = testsupport::ProvingGrounds::build();
//   ScriptBench bench({.game = grounds.get(), .scene = 904});

#include "support/ContentFolder.h"

#include <memory>

namespace testsupport {

class ProvingGrounds {
public:
    static std::unique_ptr<ContentFolder> build(bool sounds = false);
};

}  // namespace testsupport
