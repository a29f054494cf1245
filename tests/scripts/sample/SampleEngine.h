#pragma once
// The window input rig's harness set up to run the game's content as the
// program does: its data files, framework display nodes, real actors, the
// scripts' engine link and the engine's own tweens, entering scene 0.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/models/ActorMaker.h"
#include "support/engine/EngineHarness.h"

namespace testsupport {

inline void runGameContent(EngineHarness& h) {
    h.customContent = std::make_shared<com::tessary::engine::DataGameContent>();
    h.customDisplay = std::make_shared<com::tessary::engine::FrameworkDisplayFactory>();
    h.actors = std::make_shared<com::tessary::models::ActorMaker>();
    h.customScripts = std::make_shared<com::tessary::behavior::ScriptEngineLink>();
    // Transitions and actor tweens run on the engine's own tweens.
    h.tweens = nullptr;
    // The harness starts on a scene of its own unless told.
    com::tessary::Config::initSceneID = 0;
    com::tessary::Engine::IMG_BASE = "1x";
}

}  // namespace testsupport
