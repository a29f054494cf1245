#pragma once
// The scripts' scene statics: the current scene, pausing, the end of the
// program and the transitions a scene switch is given, made with the
// interface's fixed counts, directions and colour. Script's statics of the
// same names forward here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::engine {
class SceneModel;
class SceneTransition;
}  // namespace com::tessary::engine

namespace com::tessary::graphics::transitions {
class Transition;
}

namespace com::tessary::behavior {

class Script;

class ScriptScenes {
public:
    using TransitionPtr = std::shared_ptr<graphics::transitions::Transition>;
    // ARGB; an absent colour is opaque black.
    using Color = std::optional<std::uint32_t>;
    static constexpr std::uint32_t DEFAULT_COLOR = 0xFF000000u;

    ScriptScenes() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // The current scene; null (0, the empty text) before one is loaded.
    static std::shared_ptr<engine::SceneModel> getScene();
    static int getCurrentScene();
    static std::string getCurrentSceneName();
    // Pixels.
    static int getSceneWidth();
    static int getSceneHeight();
    // The first scene of that exact name in ID order; 0 when none has it.
    static int getIDForScene(const std::string& sceneName);
    // Ignored by the engine while a transition runs; a null or zero-length
    // transition is a plain one there (leaving: none, entering: 1 s that
    // draws nothing).
    static void switchScene(int sceneID, const std::shared_ptr<engine::SceneTransition>& leave,
                            const std::shared_ptr<engine::SceneTransition>& enter);
    // The same switch to the current scene's ID.
    static void reloadCurrentScene(const std::shared_ptr<engine::SceneTransition>& leave,
                                   const std::shared_ptr<engine::SceneTransition>& enter);
    static bool isTransitioning();
    // Asks the engine's exit to end the game (the program's ends the
    // process at once with code 0: no clean-up, no saving); without an
    // engine or an exit, the process ends so.
    static void exitGame();

    // Pausing every actor and telling the pause listeners.
    static void pause();
    static void unpause();
    // The engine's paused flag alone: no actor, no listener.
    static void pauseAll();
    static void unpauseAll();

    // New, not started transitions; durations in seconds.
    static TransitionPtr createFadeOut(double duration, Color color);
    static TransitionPtr createFadeIn(double duration, Color color);
    static TransitionPtr createBlindsOut(double duration, Color color);
    static TransitionPtr createBlindsIn(double duration, Color color);
    static TransitionPtr createBubblesOut(double duration, Color color);
    static TransitionPtr createBubblesIn(double duration, Color color);
    static TransitionPtr createCircleOut(double duration, Color color);
    static TransitionPtr createCircleIn(double duration, Color color);
    static TransitionPtr createRectangleOut(double duration, Color color);
    static TransitionPtr createRectangleIn(double duration, Color color);
    // Pixel sizes 1 to 15, and 15 to 1.
    static TransitionPtr createPixelizeOut(double duration);
    static TransitionPtr createPixelizeIn(double duration);
    // Pictures the old scene from the engine's root.
    static TransitionPtr createCrossfadeTransition(double duration);
    // Slides the scene's layers and colour layer; direction "up", "down",
    // "left" or "right".
    static TransitionPtr createSlideTransition(double duration, const std::string& direction);
    static TransitionPtr createSlideUpTransition(double duration);
    static TransitionPtr createSlideDownTransition(double duration);
    static TransitionPtr createSlideLeftTransition(double duration);
    static TransitionPtr createSlideRightTransition(double duration);
};

}  // namespace com::tessary::behavior
