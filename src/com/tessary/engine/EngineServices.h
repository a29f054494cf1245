#pragma once
// The neighbours the engine is built with. Tests and tools hand in doubles;
// the program hands in the real subsystems. Loop timer, random source, input,
// display and content are required; without tweens the engine drives the
// tween library, without scripts or animations it skips them; without actors tile
// layers mount no collision grids; watcher and exit are optional.

#include <memory>

namespace com::tessary::engine {

class LoopTimer;
class RandomSource;
class TweenDriver;
class InputState;
class ScriptLink;
class SharedAnimations;
class DisplayFactory;
class GameContent;
class ActorFactory;
class EngineWatcher;
class GameExit;

struct EngineServices {
    std::shared_ptr<LoopTimer> timer;
    std::shared_ptr<RandomSource> random;
    std::shared_ptr<TweenDriver> tweens;
    std::shared_ptr<InputState> input;
    std::shared_ptr<ScriptLink> scripts;
    std::shared_ptr<SharedAnimations> animations;
    std::shared_ptr<DisplayFactory> display;
    std::shared_ptr<GameContent> content;
    // Optional: without it tile layers mount no collision grid.
    std::shared_ptr<ActorFactory> actors;
    // Optional: who watches the run (the script bench, --play).
    std::shared_ptr<EngineWatcher> watcher;
    // Optional: without it a script's request to quit ends the process.
    std::shared_ptr<GameExit> exit;
};

}  // namespace com::tessary::engine
