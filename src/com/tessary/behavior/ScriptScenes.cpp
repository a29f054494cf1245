/*
 * Answers scene queries from the running engine's scene and passes scene switches and pauses on to
 * that engine. The engine is looked up anew on each call; without one the queries give null, 0,
 * false or empty text and the switches and pauses do nothing. The lookup of an ID by name reads
 * the game model instead, and the pauseAll pair writes a static flag, so neither needs an engine.
 * The create functions build transition objects, which a script then hands to switchScene or
 * reloadCurrentScene as the leaving or entering half. declareStatics binds it all into Script's
 * table.
 */
#include "com/tessary/behavior/ScriptScenes.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/GameExit.h"
#include "com/tessary/engine/RootSprite.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/graphics/transitions/BlindsTransition.h"
#include "com/tessary/graphics/transitions/BubblesTransition.h"
#include "com/tessary/graphics/transitions/CircleTransition.h"
#include "com/tessary/graphics/transitions/CrossfadeTransition.h"
#include "com/tessary/graphics/transitions/FadeInTransition.h"
#include "com/tessary/graphics/transitions/FadeOutTransition.h"
#include "com/tessary/graphics/transitions/PixelizeTransition.h"
#include "com/tessary/graphics/transitions/RectangleTransition.h"
#include "com/tessary/graphics/transitions/SlideTransition.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "framework/app/Application.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::behavior {

using namespace graphics::transitions;

namespace {
// The shared null check behind the scene queries: a missing engine and an engine without a scene
// both come out as null, so callers test one pointer.
std::shared_ptr<engine::SceneModel> currentScene() {
    auto e = Script::liveEngine();
    return e ? e->scene : nullptr;
}

// The scripts' fixed counts of blinds and bubbles.
constexpr int BLINDS = 10;
constexpr int BUBBLES = 50;
}  // namespace

// The caller gets a shared pointer, so a scene it holds on to stays alive even after the engine
// moves to another one.
std::shared_ptr<engine::SceneModel> ScriptScenes::getScene() { return currentScene(); }

// 0 stands for no scene, the same value getIDForScene gives when no name matches.
int ScriptScenes::getCurrentScene() {
    auto scene = currentScene();
    return scene ? scene->ID : 0;
}

std::string ScriptScenes::getCurrentSceneName() {
    // The name is read through models::Scene, not the engine's SceneModel, hence the cast. A scene
    // of another type fails the cast and gives the empty text, just as a missing scene does.
    auto scene = std::dynamic_pointer_cast<models::Scene>(currentScene());
    return scene ? scene->name : std::string();
}

int ScriptScenes::getSceneWidth() {
    auto scene = currentScene();
    return scene ? scene->sceneWidth : 0;
}

int ScriptScenes::getSceneHeight() {
    auto scene = currentScene();
    return scene ? scene->sceneHeight : 0;
}

// A linear search over the model's scenes that stops at the first match, so of two scenes sharing
// a name the earlier one in the container wins. Null entries are skipped, and the comparison is
// case-sensitive.
int ScriptScenes::getIDForScene(const std::string& sceneName) {
    for (const auto& [ID, scene] : models::GameModel::get()->scenes)
        if (scene && scene->name == sceneName) return scene->ID;
    return 0;
}

// Both transitions go to the engine as they are, null included. Without an engine the call is
// dropped and they are not kept for later.
void ScriptScenes::switchScene(int sceneID, const std::shared_ptr<engine::SceneTransition>& leave,
                               const std::shared_ptr<engine::SceneTransition>& enter) {
    if (auto e = Script::liveEngine()) e->switchScene(sceneID, leave, enter);
}

// Goes through switchScene, so the same rules hold for a reload as for any switch, including what
// happens while a transition runs.
void ScriptScenes::reloadCurrentScene(const std::shared_ptr<engine::SceneTransition>& leave,
                                      const std::shared_ptr<engine::SceneTransition>& enter) {
    switchScene(getCurrentScene(), leave, enter);
}

bool ScriptScenes::isTransitioning() {
    auto e = Script::liveEngine();
    return e && e->isTransitioning();
}

// Two ways out: the engine's own exit service when there is one, otherwise the process itself.
void ScriptScenes::exitGame() {
    auto e = Script::liveEngine();
    if (e && e->services().exit) {
        e->services().exit->exitGame();
        // This return keeps the two ways apart. An exit service whose exitGame comes back, for
        // instance because it ends the game later, must not fall through to the immediate process
        // exit below.
        return;
    }
    fw::Application::exitImmediately(0);
}

// Goes through the engine object, unlike pauseAll, so it has no effect before an engine runs.
void ScriptScenes::pause() {
    if (auto e = Script::liveEngine()) e->pause();
}

void ScriptScenes::unpause() {
    if (auto e = Script::liveEngine()) e->unpause();
}

// Engine::paused is static, so the flag can be set with no engine running. It is a plain flag and
// not a counter: two pauseAll calls are undone by one unpauseAll.
void ScriptScenes::pauseAll() { Engine::paused = true; }
void ScriptScenes::unpauseAll() { Engine::paused = false; }

// Only an absent colour is replaced by DEFAULT_COLOR. A colour given as 0 is a present value and
// is passed on as 0, so value_or must not become a test for zero. The other coloured transitions
// below follow the same rule.
ScriptScenes::TransitionPtr ScriptScenes::createFadeOut(double duration, Color color) {
    return std::make_shared<FadeOutTransition>(duration, color.value_or(DEFAULT_COLOR));
}

ScriptScenes::TransitionPtr ScriptScenes::createFadeIn(double duration, Color color) {
    return std::make_shared<FadeInTransition>(duration, color.value_or(DEFAULT_COLOR));
}

// One class serves both directions, and the OUT or IN argument tells them apart. The blinds,
// bubbles, circle and rectangle pairs all work this way, while the fades use two separate classes.
ScriptScenes::TransitionPtr ScriptScenes::createBlindsOut(double duration, Color color) {
    return std::make_shared<BlindsTransition>(Transition::OUT, duration, BLINDS, color.value_or(DEFAULT_COLOR));
}

ScriptScenes::TransitionPtr ScriptScenes::createBlindsIn(double duration, Color color) {
    return std::make_shared<BlindsTransition>(Transition::IN, duration, BLINDS, color.value_or(DEFAULT_COLOR));
}

ScriptScenes::TransitionPtr ScriptScenes::createBubblesOut(double duration, Color color) {
    return std::make_shared<BubblesTransition>(Transition::OUT, duration, BUBBLES, color.value_or(DEFAULT_COLOR));
}

ScriptScenes::TransitionPtr ScriptScenes::createBubblesIn(double duration, Color color) {
    return std::make_shared<BubblesTransition>(Transition::IN, duration, BUBBLES, color.value_or(DEFAULT_COLOR));
}

ScriptScenes::TransitionPtr ScriptScenes::createCircleOut(double duration, Color color) {
    return std::make_shared<CircleTransition>(Transition::OUT, duration, color.value_or(DEFAULT_COLOR));
}

ScriptScenes::TransitionPtr ScriptScenes::createCircleIn(double duration, Color color) {
    return std::make_shared<CircleTransition>(Transition::IN, duration, color.value_or(DEFAULT_COLOR));
}

ScriptScenes::TransitionPtr ScriptScenes::createRectangleOut(double duration, Color color) {
    return std::make_shared<RectangleTransition>(Transition::OUT, duration, color.value_or(DEFAULT_COLOR));
}

ScriptScenes::TransitionPtr ScriptScenes::createRectangleIn(double duration, Color color) {
    return std::make_shared<RectangleTransition>(Transition::IN, duration, color.value_or(DEFAULT_COLOR));
}

// The last two arguments are the starting and the ending pixel size. Used as the leaving half with
// createPixelizeIn as the entering half, this one ends at 15 where the other begins, so the two
// sizes must be changed together.
ScriptScenes::TransitionPtr ScriptScenes::createPixelizeOut(double duration) { return std::make_shared<PixelizeTransition>(duration, 1, 15); }
ScriptScenes::TransitionPtr ScriptScenes::createPixelizeIn(double duration) { return std::make_shared<PixelizeTransition>(duration, 15, 1); }

// The root is taken from the engine that is live when the transition is created, not when it
// starts. Without an engine the transition is built with a null root.
ScriptScenes::TransitionPtr ScriptScenes::createCrossfadeTransition(double duration) {
    auto e = Script::liveEngine();
    return std::make_shared<CrossfadeTransition>(e ? e->root : nullptr, duration);
}

// Both layers are fetched at creation, as with the crossfade, and are null without an engine. The
// direction text is not checked here but handed straight to SlideTransition.
ScriptScenes::TransitionPtr ScriptScenes::createSlideTransition(double duration, const std::string& direction) {
    auto e = Script::liveEngine();
    return std::make_shared<SlideTransition>(e ? e->master : nullptr, e ? e->colorLayer : nullptr, duration, direction);
}

// The four named slides pass SlideTransition's own constants, so their direction text cannot drift
// from what that class defines.
ScriptScenes::TransitionPtr ScriptScenes::createSlideUpTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_UP);
}
ScriptScenes::TransitionPtr ScriptScenes::createSlideDownTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_DOWN);
}
ScriptScenes::TransitionPtr ScriptScenes::createSlideLeftTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_LEFT);
}
ScriptScenes::TransitionPtr ScriptScenes::createSlideRightTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_RIGHT);
}

// The quoted text is the name a function is bound under and the template argument is the function
// itself. Renaming a C++ function therefore leaves scripts unaffected as long as its text stays. A
// new function needs its own entry here to join Script's statics.
void ScriptScenes::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptScenes::getScene>("getScene")
        .staticMethod<&ScriptScenes::getCurrentScene>("getCurrentScene")
        .staticMethod<&ScriptScenes::getCurrentSceneName>("getCurrentSceneName")
        .staticMethod<&ScriptScenes::getSceneWidth>("getSceneWidth")
        .staticMethod<&ScriptScenes::getSceneHeight>("getSceneHeight")
        .staticMethod<&ScriptScenes::getIDForScene>("getIDForScene")
        .staticMethod<&ScriptScenes::switchScene>("switchScene")
        .staticMethod<&ScriptScenes::reloadCurrentScene>("reloadCurrentScene")
        .staticMethod<&ScriptScenes::isTransitioning>("isTransitioning")
        .staticMethod<&ScriptScenes::exitGame>("exitGame")
        .staticMethod<&ScriptScenes::pause>("pause")
        .staticMethod<&ScriptScenes::unpause>("unpause")
        .staticMethod<&ScriptScenes::pauseAll>("pauseAll")
        .staticMethod<&ScriptScenes::unpauseAll>("unpauseAll")
        .staticMethod<&ScriptScenes::createFadeOut>("createFadeOut")
        .staticMethod<&ScriptScenes::createFadeIn>("createFadeIn")
        .staticMethod<&ScriptScenes::createBlindsOut>("createBlindsOut")
        .staticMethod<&ScriptScenes::createBlindsIn>("createBlindsIn")
        .staticMethod<&ScriptScenes::createBubblesOut>("createBubblesOut")
        .staticMethod<&ScriptScenes::createBubblesIn>("createBubblesIn")
        .staticMethod<&ScriptScenes::createCircleOut>("createCircleOut")
        .staticMethod<&ScriptScenes::createCircleIn>("createCircleIn")
        .staticMethod<&ScriptScenes::createRectangleOut>("createRectangleOut")
        .staticMethod<&ScriptScenes::createRectangleIn>("createRectangleIn")
        .staticMethod<&ScriptScenes::createPixelizeOut>("createPixelizeOut")
        .staticMethod<&ScriptScenes::createPixelizeIn>("createPixelizeIn")
        .staticMethod<&ScriptScenes::createCrossfadeTransition>("createCrossfadeTransition")
        .staticMethod<&ScriptScenes::createSlideTransition>("createSlideTransition")
        .staticMethod<&ScriptScenes::createSlideUpTransition>("createSlideUpTransition")
        .staticMethod<&ScriptScenes::createSlideDownTransition>("createSlideDownTransition")
        .staticMethod<&ScriptScenes::createSlideLeftTransition>("createSlideLeftTransition")
        .staticMethod<&ScriptScenes::createSlideRightTransition>("createSlideRightTransition");
}

}  // namespace com::tessary::behavior
