// Engine statics, construction, start, the statics reset, game attributes
// and the scene-wide behaviour access.
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/framework/ActuateTweens.h"
#include "com/tessary/engine/EngineWatcher.h"
#include "com/tessary/engine/AnimatedTile.h"
#include "com/tessary/engine/LoopTimer.h"
#include "com/tessary/engine/DisplayFactory.h"
#include "com/tessary/engine/DrawingContext.h"
#include "com/tessary/engine/GameContent.h"
#include "com/tessary/engine/InputState.h"
#include "com/tessary/engine/PhysicsWorld.h"
#include "com/tessary/engine/RootSprite.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneBehaviors.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/engine/ScriptLink.h"
#include "com/tessary/engine/StageView.h"
#include "com/tessary/engine/TweenDriver.h"
#include "com/tessary/event/EventMaster.h"
#include "com/tessary/graphics/GLUtil.h"
#include "com/tessary/models/PhysicsMode.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/Trace.h"

#include <stdexcept>

namespace com::tessary {

namespace {

// A configuration may start the game with some attributes set over the
// content's defaults ("gameAttributes": {"Time Trial Mode": 1}), so a
// variant can begin inside a time trial without playing into it.
void applyConfiguredAttributes(const rt::MapPtr& attributes) {
    // Without a loaded configuration the content's defaults stay as they are, and the same holds
    // when the key is absent or null.
    if (!Config::data) return;
    const rt::Dynamic given = Config::data->field("gameAttributes");
    if (given.isNull()) return;
    // Both forms of object are accepted, a record and a map. A list or a plain number is reported
    // and skipped, so a bad entry does not stop the start.
    if (!given.as<rt::Record>() && !given.asMap()) {
        RT_TRACE("com.tessary.Engine", Config::filePath + ": gameAttributes is no object; the defaults stand");
        return;
    }
    const rt::MapPtr set = Config::asMap(given);
    // Only the names given are written. With {"Time Trial Mode": 1} that one entry becomes 1 and
    // the others keep their defaults; a name the content does not define is added as a new
    // attribute.
    for (const rt::Dynamic& name : set->keys()) attributes->set(name, set->get(name));
}

}  // namespace

const std::string Engine::DOODAD;
const std::string Engine::INTERNAL_SHIFT = "iSHIFT";
const std::string Engine::INTERNAL_CTRL = "iCTRL";
std::shared_ptr<event::EventMaster> Engine::events = std::make_shared<event::EventMaster>();

Engine::Engine(engine::EngineServices services) : services_(std::move(services)) {}

// An actor, its behaviours' scripts and the listener lists holding their
// methods hold one another; a scene's clean-up breaks that, and so does the
// engine's end for the scene it still holds.
Engine::~Engine() {
    // The actors are gathered from both maps before any is destroyed, so no map is being walked
    // while destroy() runs. The vector's shared pointers also keep each actor alive until the loop
    // is over.
    std::vector<ActorPtr> actors;
    if (allActors) actors = allActors->values();
    if (recycledActorsOfType)
        for (const rt::Dynamic& list : recycledActorsOfType->values())
            if (rt::ArrayPtr l = list.asArray())
                for (const rt::Dynamic& entry : l->items())
                    if (auto actor = entry.as<engine::SceneActor>()) actors.push_back(actor);
    // An actor can be collected twice, from the live map and from a recycling list, so the flag is
    // read right before each call and not while gathering.
    for (const ActorPtr& actor : actors)
        if (actor && !actor->destroyed) actor->destroy();
}

std::shared_ptr<Engine> Engine::create(std::shared_ptr<engine::RootSprite> rootSprite, engine::EngineServices services) {
    graphics::GLUtil::initialize();
    // Scripts and tweens are optional; the other five services are not. The check comes before the
    // static engine pointer is set, so a throw here leaves that pointer as it was.
    if (!services.timer || !services.random || !services.input || !services.display || !services.content)
        throw std::invalid_argument("Engine needs a loop timer, a random source, input, display and content");
    if (!services.tweens) services.tweens = std::make_shared<engine::ActuateTweens>();
    // The engine has to be owned by a shared pointer before listenToStage() runs, because that
    // method takes a weak reference from self(). This is why the wiring is here and not in the
    // constructor.
    auto e = std::make_shared<Engine>(std::move(services));
    e->shaderLayer = e->services_.display->createSprite();
    rootSprite->setMouseEnabled(false, false);
    // Set before begin(), so code that runs while the first scene loads can already reach the
    // engine through the static pointer.
    engine = e;
    if (e->services_.scripts) e->services_.scripts->setEngine(e.get());
    // Once on, the flag survives a configuration that has it off; only a reset or an explicit
    // assignment clears it.
    DEBUG_DRAW = DEBUG_DRAW || Config::debugDraw;
    e->root = rootSprite;
    e->isFullScreen = Config::startInFullScreen;
    screenScaleX = unzoomedScaleX = rootSprite->scaleX();
    screenScaleY = unzoomedScaleY = rootSprite->scaleY();
    // The cast drops the fraction, so an x of 12.7 gives an offset of 12.
    screenOffsetX = static_cast<int>(rootSprite->x());
    screenOffsetY = static_cast<int>(rootSprite->y());
    NO_PHYSICS = Config::physicsMode == models::PhysicsMode::SIMPLE_PHYSICS;
    e->listenToStage();
    // Tweens run on engine time and stand still while no frame time is added.
    e->services_.tweens->setClock([] { return totalElapsedTime / 1000.0; });
    e->begin(Config::initSceneID);
    rootSprite->addChild(e->shaderLayer);
    return e;
}

void Engine::listenToStage() {
    if (!stage) return;
    // The stage must not keep the engine alive: handlers hold it weakly.
    std::weak_ptr<Engine> weak = std::static_pointer_cast<Engine>(self());
    // Each handler locks the weak reference for the length of the call, so the engine cannot go
    // away in the middle of it. After the engine's end the handler does nothing.
    auto bind = [weak](void (Engine::*method)()) {
        return [weak, method] {
            if (auto e = weak.lock()) ((*e).*method)();
        };
    };
    stage->addEventListener("enterFrame", bind(&Engine::onUpdate));
    stage->addEventListener("deactivate", bind(&Engine::onFocusLost));
    stage->addEventListener("activate", bind(&Engine::onFocus));
    stage->addEventListener("resize", bind(&Engine::onWindowResize));
    stage->addEventListener("restore", bind(&Engine::onWindowRestore));
    stage->addEventListener("fullscreen", bind(&Engine::onWindowFullScreen));
}

void Engine::stopListeningToStage() {
    if (!stage) return;
    // These names must match the ones bound in listenToStage(); an event added there and not here
    // would stay registered after a reset.
    for (const char* type : {"enterFrame", "deactivate", "activate", "resize", "restore", "fullscreen"}) stage->removeEventListener(type);
}

// Needs root and the services in place, as create() arranges. Content is loaded first, then the
// layers, attributes and sound channels are built, and the first scene comes last because it may
// use them all.
void Engine::begin(int initSceneID) {
    loadedAtlases = rt::Map::make(rt::Map::KeyKind::Int);
    atlasesToLoad = rt::Map::make(rt::Map::KeyKind::Int);
    atlasesToUnload = rt::Map::make(rt::Map::KeyKind::Int);

    auto& input = services_.input;
    input->enable();
    input->define(INTERNAL_SHIFT, {16});
    input->define(INTERNAL_CTRL, {17});

    landscape = Config::landscape;

    const double logicalWidth = root->logicalWidth();
    const double logicalHeight = root->logicalHeight();
    screenWidth = static_cast<int>(logicalWidth);
    screenHeight = static_cast<int>(logicalHeight);
    // Halves are cut down too: a logical width of 853.5 gives 853 and a half of 426, so twice the
    // half can be less than the whole.
    screenWidthHalf = static_cast<int>(logicalWidth * 0.5);
    screenHeightHalf = static_cast<int>(logicalHeight * 0.5);

    auto& content = services_.content;
    content->loadContent();
    // The map serves as a set, with the atlas ID as both key and value.
    for (int atlasID : content->activeAtlasIDs()) atlasesToLoad->set(atlasID, atlasID);

    g = content->createDrawingContext();

    started = true;
    shakeIntensity = 0.01;
    tileUpdated = false;
    shakeTimer = 0;
    isShaking = false;
    leave = nullptr;
    enter = nullptr;
    cameraX = cameraY = 0;
    acc = 0;

    // Read after loadContent(), so time measured from here leaves out the loading of the content.
    lastTime = services_.timer->getTimer();

    sceneWidth = static_cast<int>(logicalWidth);
    sceneHeight = static_cast<int>(logicalHeight);

    auto& display = services_.display;
    colorLayer = display->createShape();
    master = display->createSprite();
    hudLayer = display->createHudLayer();
    transitionLayer = display->createSprite();
    debugLayer = display->createSprite();
    // Children are added from back to front: the colour lies behind the scene, and the debug
    // drawing lies over the transitions.
    root->addChild(colorLayer);
    root->addChild(master);
    root->addChild(hudLayer);
    root->addChild(transitionLayer);
    root->addChild(debugLayer);

    actorsToCreateInNextScene = rt::Array::make();
    gameAttributes = rt::Map::make();
    setStatsVisible(Config::showConsole);

    // The default objects themselves are stored: a list default is shared
    // with the game model.
    if (rt::MapPtr defaults = content->gameAttributeDefaults())
        for (const rt::Dynamic& name : defaults->keys()) gameAttributes->set(name, defaults->get(name));
    // Runs after the defaults are copied, so that it wins over them, and before loadScene(), so
    // that the first scene already sees the result.
    applyConfiguredAttributes(gameAttributes);

    channels.clear();
    // A channel's number is its index, 0 to 31, which is how soundFinished() finds it again.
    for (int i = 0; i < 32; ++i) channels.push_back(content->createSoundChannel(*this, i));

    sceneToEnter = initSceneID;
    loadScene(initSceneID);
    sceneInitialized = true;
}

void Engine::resetStatics() {
    // Must come while stage is still set, since the call returns at once without one. The stats
    // are likewise switched off before the engine pointer is dropped.
    stopListeningToStage();
    if (engine && engine->stats) engine->setStatsVisible(false);

    NO_PHYSICS = false;
    DEBUG_DRAW = false;
    IMG_BASE.clear();
    SCALE = 1;
    checkedWideScreen = false;
    isStandardIOS = isExtendedIOS = isIPhone6 = isIPhone6Plus = isIPhoneX = isTabletIOS = false;
    // If this was the last reference, the destructor runs here and destroys the remaining actors,
    // while the statics reset further down still hold their old values.
    engine = nullptr;
    landscape = false;
    limitCameraToScene = true;
    cameraX = cameraY = 0;
    screenScaleX = screenScaleY = unzoomedScaleX = unzoomedScaleY = 0;
    screenOffsetX = screenOffsetY = 0;
    screenWidth = screenHeight = screenWidthHalf = screenHeightHalf = 0;
    sceneWidth = sceneHeight = 0;
    paused = false;
    started = false;
    events = std::make_shared<event::EventMaster>();
    ITERATIONS = 3;
    physicsScale = 10;
    paddingLeft = paddingRight = paddingTop = paddingBottom = 0;
    portalAppID.clear();
    portalAppKey.clear();
    movieClip = nullptr;
    stage = nullptr;
    STEP_SIZE = 10;
    MS_PER_SEC = 1000;
    elapsedTime = 0;
    timeScale = 1;
    // The tween clock reads this value, so engine time starts again from zero.
    totalElapsedTime = 0;
    debug = false;
    debugDrawer = nullptr;
}

rt::Dynamic Engine::getGameAttribute(const std::string& name) { return gameAttributes ? gameAttributes->lookup(name) : rt::Dynamic(); }

void Engine::setGameAttribute(const std::string& name, const rt::Dynamic& value) {
    if (!gameAttributes) gameAttributes = rt::Map::make();
    gameAttributes->set(name, value);
    // The watcher is told after the value is stored, so reading the attribute from there gives the
    // new one.
    if (auto* w = watcher()) w->gameAttributeSet(name, value);
}

// The behaviour manager traces or ignores unknown names itself.
rt::Dynamic Engine::getValue(const std::string& behaviorName, const std::string& attributeName) {
    return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : rt::Dynamic();
}

void Engine::setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value) {
    if (behaviors) behaviors->setAttribute(behaviorName, attributeName, value);
}

rt::Dynamic Engine::say(const std::string& behaviorName, const std::string& msg, const rt::ArrayPtr& args) {
    // The watcher hears of the message before any behaviour handles it, and also when there are no
    // behaviours and the result is null.
    if (auto* w = watcher()) w->messageSent(nullptr, behaviorName, msg, args);
    return behaviors ? behaviors->call2(behaviorName, msg, args) : rt::Dynamic();
}

rt::Dynamic Engine::shout(const std::string& msg, const rt::ArrayPtr& args) {
    if (auto* w = watcher()) w->messageSent(nullptr, "", msg, args);
    return behaviors ? behaviors->call(msg, args) : rt::Dynamic();
}

// A leaving transition counts as soon as it is set, an entering one only while active. With leave
// set but not yet active, this is true and isTransitioningOut() is false.
bool Engine::isTransitioning() { return leave != nullptr || (enter && enter->isActive()); }

bool Engine::isTransitioningOut() { return leave && leave->isActive(); }

}  // namespace com::tessary
