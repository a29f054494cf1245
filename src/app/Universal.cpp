/*
 * Fits the game's picture to the window or display, then starts the engine on it. Reaching the
 * stage runs initScreen, which gathers the configuration into a ScreenInput, has computeLayout
 * decide without touching any state, and writes the result to this sprite, its static sizes and
 * the engine's statics. preloaderComplete builds the services and the engine around this sprite;
 * the root it hands over reads those static sizes, so initScreen has to run first, and can run
 * initScreen again with another full-screen flag.
 */
#include "app/Universal.h"

#include "app/PlaythroughDriver.h"
#include "app/RunOptions.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/engine/statics/AnimationTimers.h"
#include "com/tessary/engine/EngineServices.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkLoopTimer.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/framework/FrameworkGameExit.h"
#include "com/tessary/engine/framework/FrameworkRandom.h"
#include "com/tessary/engine/framework/FrameworkRootSprite.h"
#include "com/tessary/engine/framework/FrameworkStageView.h"
#include "com/tessary/engine/statics/InputStatics.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/graphics/ScaleMode.h"
#include "com/tessary/models/ActorMaker.h"
#include "framework/app/Lib.h"
#include "framework/app/Window.h"
#include "framework/display/Stage.h"
#include "framework/events/Event.h"
#include "framework/events/FullScreenEvent.h"
#include "framework/geom/Rectangle.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"

#include <algorithm>
#include <cmath>

using com::tessary::Config;
using com::tessary::Engine;
using com::tessary::graphics::ScaleMode;

namespace {

void traceLine(const std::string& text, int line, const char* method) { rt::trace(text, rt::PosInfos{"Universal", line, "Universal", method}); }

std::string num(double v) { return rt::Std::floatToString(v); }

// Compares the shorter and longer sides with exact sizes, so orientation does not matter: 1136 by
// 640 becomes s = 640, l = 1136 and sets isExtendedIOS. Any size not listed leaves all the flags
// false.
void classifyDevice(double ww, double wh, Universal::ScreenLayout& out) {
    const double s = std::min(ww, wh), l = std::max(ww, wh);
    auto is = [&](double a, double b) { return s == a && l == b; };
    if (is(320, 480) || is(640, 960)) {
        out.isStandardIOS = true;
    } else if (is(640, 1136)) {
        out.isExtendedIOS = true;
    } else if (is(750, 1334)) {
        out.isIPhone6 = true;
    } else if (is(1242, 2208) || is(1125, 2001)) {
        out.isIPhone6Plus = true;
    } else if (is(1125, 2436)) {
        out.isIPhoneX = true;
    } else if (is(768, 1024) || is(1536, 2048)) {
        out.isTabletIOS = true;
    }
}

}  // namespace

Universal::Universal() {
    // The listener lives in this object's own list, so it cannot outlive it.
    onAddedListener_ = rt::makeClosure("Universal.onAdded", 1, [this](std::vector<rt::Dynamic>&) {
        onAdded();
        return rt::Dynamic();
    });
    addEventListener(fw::Event::ADDED_TO_STAGE, onAddedListener_);
}

void Universal::onAdded() {
    // Makes this a one-time step: joining the stage again later does not set up the screen anew.
    removeEventListener(fw::Event::ADDED_TO_STAGE, onAddedListener_);
    initScreen(Config::startInFullScreen);
}

// Two factors multiply: scale stands for the chosen image set, and scaleX and scaleY stretch the
// sprite over what remains. A 640 by 480 stage at gameScale 2.5 has a 1600 by 1200 window; with 2x
// images, letterboxing adds 1600 / (640 * 2) = 1.25.
Universal::ScreenLayout Universal::computeLayout(const ScreenInput& in) {
    ScreenLayout out;
    const double W = in.stageWidth, H = in.stageHeight;
    out.windowWidth = in.full ? in.fullScreenWidth : W * in.gameScale;
    out.windowHeight = in.full ? in.fullScreenHeight : H * in.gameScale;
    const double ww = out.windowWidth, wh = out.windowHeight;

    // At the stage's own size the device check is skipped too, so a 320 by 480 stage in a window
    // of that size leaves isStandardIOS false.
    if (ww == W && wh == H) {
        out.scaled = false;
        out.theoreticalScale = 1;
        out.scale = 1;
        out.imgBase = "1x";
    } else {
        out.scaled = true;
        classifyDevice(ww, wh, out);
        double theoretical = 1;
        // Largest first, and both sides must fit: a 480 by 320 stage in a 1000 by 700 window gets
        // 2, since 3 would need 1440 by 960. A window smaller than the stage stays at 1.
        for (double f : {4.0, 3.0, 2.0, 1.5}) {
            if (ww >= f * W && wh >= f * H) {
                theoretical = f;
                break;
            }
        }
        out.theoreticalScale = theoretical;
        out.scale = 1;
        out.imgBase = "1x";
        const std::pair<const char*, double> candidates[] = {{"4x", 4}, {"3x", 3}, {"2x", 2}, {"1.5x", 1.5}};
        // Takes the largest enabled scale not above the theoretical one. With theoretical 3 and
        // 1x, 2x and 4x enabled, 4x is too large and 3x is not enabled, so 2x is chosen. Without a
        // match the 1x values set above stand, whether or not 1x is enabled.
        for (const auto& [name, factor] : candidates) {
            bool enabled = std::find(in.enabledScales.begin(), in.enabledScales.end(), name) != in.enabledScales.end();
            if (factor <= theoretical && enabled) {
                out.scale = factor;
                out.imgBase = name;
                break;
            }
        }

        const double xScale = ww / (W * out.scale);
        const double yScale = wh / (H * out.scale);
        switch (in.scaleMode) {
            case ScaleMode::NO_SCALING:
            case ScaleMode::FULLSCREEN:
                // Closes only the gap between the image set and the theoretical step: step 3 with
                // 2x images gives 1.5.
                if (out.scale != theoretical) out.scaleX = out.scaleY = theoretical / out.scale;
                break;
            case ScaleMode::STRETCH_TO_FIT:
                out.scaleX = xScale;
                out.scaleY = yScale;
                break;
            case ScaleMode::SCALE_TO_FIT_LETTERBOX:
            case ScaleMode::SCALE_TO_FIT_FULLSCREEN:
                // The smaller ratio keeps the whole picture visible: 1.25 across and 1.5 down give
                // 1.25, with room left over vertically.
                out.scaleX = out.scaleY = std::min(xScale, yScale);
                break;
            case ScaleMode::SCALE_TO_FIT_FILL:
                // The larger ratio covers the whole window; the side that sticks out gets a
                // negative offset below, which cuts both ends equally.
                out.scaleX = out.scaleY = std::max(xScale, yScale);
                break;
            default:
                break;
        }
        // Centres the picture: 1280 by 960 in a 1600 by 1200 window moves by 160 and 120. The two
        // modes left out stay at the corner, because in full screen their logical size grows into
        // the spare room instead.
        if (in.scaleMode != ScaleMode::FULLSCREEN && in.scaleMode != ScaleMode::SCALE_TO_FIT_FULLSCREEN) {
            out.x += (ww - out.scaleX * W * out.scale) / 2;
            out.y += (wh - out.scaleY * H * out.scale) / 2;
        }
    }

    out.logicalWidth = W;
    out.logicalHeight = H;
    if (in.full && (in.scaleMode == ScaleMode::FULLSCREEN || in.scaleMode == ScaleMode::SCALE_TO_FIT_FULLSCREEN)) {
        // Spare window pixels become extra game pixels: dividing by scaleX gives the sprite's
        // units, dividing by scale gives game pixels. For a 640 by 480 stage on a 1920 by 1080
        // display with scale 2 and scaleX 1, the width is 640 + (1920 - 1280) / 2 = 960 and the
        // height 540.
        out.logicalWidth = W + (ww / out.scaleX - W * out.scale) / out.scale;
        out.logicalHeight = H + (wh / out.scaleY - H * out.scale) / out.scale;
    }
    return out;
}

void Universal::initScreen(bool full) {
    traceLine("initScreen", __LINE__, "initScreen");
    auto stage = get_stage();
    auto w = window.lock();
    if (stage) {
        stage->set_displayState(full ? "fullScreenInteractive" : "normal");
    }
    if (!full && w) {
        // Any scale may come from the configuration: no cast beyond the integers.
        w->resize(rt::Std::toInt(Config::stageWidth * Config::gameScale), rt::Std::toInt(Config::stageHeight * Config::gameScale));
    }
    // The stage follows the window at once; its "resize" comes with the platform's report.
    if (stage && w) stage->setSize(w->drawableWidth(), w->drawableHeight());

    // Clears the position and scale left by an earlier call; this sprite gets its new ones once
    // the layout is known.
    for (const fw::DisplayObjectPtr& o : {std::static_pointer_cast<fw::DisplayObject>(fw::Lib::current()), std::static_pointer_cast<fw::DisplayObject>(self())}) {
        if (!o) continue;
        o->set_x(0);
        o->set_y(0);
        o->set_scaleX(1);
        o->set_scaleY(1);
    }
    Engine::stage = stage ? std::make_shared<com::tessary::engine::FrameworkStageView>(stage, w) : nullptr;

    ScreenInput in;
    in.stageWidth = Config::stageWidth;
    in.stageHeight = Config::stageHeight;
    in.gameScale = Config::gameScale;
    in.scaleMode = Config::scaleMode;
    if (Config::scales)
        for (const rt::Dynamic& s : Config::scales->items()) in.enabledScales.push_back(s.toString());
    in.full = full;
    if (stage) {
        // The display's size read as unsigned pixels.
        in.fullScreenWidth = static_cast<unsigned>(std::max(0, stage->get_fullScreenWidth()));
        in.fullScreenHeight = static_cast<unsigned>(std::max(0, stage->get_fullScreenHeight()));
    }
    const ScreenLayout layout = computeLayout(in);
    windowWidth = layout.windowWidth;
    windowHeight = layout.windowHeight;

    traceLine("Game Width: " + std::to_string(Config::stageWidth), __LINE__, "initScreen");
    traceLine("Game Height: " + std::to_string(Config::stageHeight), __LINE__, "initScreen");
    traceLine("Game Scale: " + num(Config::gameScale), __LINE__, "initScreen");
    traceLine("Window Width: " + num(windowWidth), __LINE__, "initScreen");
    traceLine("Window Height: " + num(windowHeight), __LINE__, "initScreen");
    traceLine("Enabled Scales: " + rt::Dynamic(Config::scales).toString(), __LINE__, "initScreen");
    traceLine("Scale Mode: " + ScaleMode::toString(Config::scaleMode), __LINE__, "initScreen");

    Engine::SCALE = layout.scale;
    Engine::IMG_BASE = layout.imgBase;
    if (layout.isStandardIOS) Engine::isStandardIOS = true;
    if (layout.isExtendedIOS) Engine::isExtendedIOS = true;
    if (layout.isIPhone6) Engine::isIPhone6 = true;
    if (layout.isIPhone6Plus) Engine::isIPhone6Plus = true;
    if (layout.isIPhoneX) Engine::isIPhoneX = true;
    if (layout.isTabletIOS) Engine::isTabletIOS = true;

    traceLine("Theoretical Scale: " + num(layout.theoreticalScale), __LINE__, "initScreen");
    traceLine("Asset Scale: " + Engine::IMG_BASE, __LINE__, "initScreen");

    set_scaleX(layout.scaleX);
    set_scaleY(layout.scaleY);
    set_x(layout.x);
    set_y(layout.y);
    Engine::screenScaleX = get_scaleX();
    Engine::screenScaleY = get_scaleY();

    logicalWidth = layout.logicalWidth;
    logicalHeight = layout.logicalHeight;
    // The clip is measured before scaleX and scaleY apply, so it counts image pixels: a logical
    // width of 640 at scale 2 clips at 1280.
    set_scrollRect(std::make_shared<fw::Rectangle>(0, 0, logicalWidth * Engine::SCALE, logicalHeight * Engine::SCALE));

    traceLine("Logical Width: " + num(logicalWidth), __LINE__, "initScreen");
    traceLine("Logical Height: " + num(logicalHeight), __LINE__, "initScreen");
    traceLine("Scale X: " + num(get_scaleX()), __LINE__, "initScreen");
    traceLine("Scale Y: " + num(get_scaleY()), __LINE__, "initScreen");
}

// The order matters: the services must be complete before Engine::create takes them, and the stage
// events come last, so that listeners added while the engine is built receive them.
void Universal::preloaderComplete() {
    namespace ce = com::tessary::engine;
    auto sprite = std::static_pointer_cast<Universal>(self());
    // A strong pointer in the callback would keep the sprite alive as long as the callback exists;
    // with a weak one, a late call does nothing.
    std::weak_ptr<Universal> weak = sprite;
    // The sizes go over as a function rather than as numbers, so each call gives the result of the
    // latest initScreen.
    auto root = std::make_shared<ce::FrameworkRootSprite>(
        sprite, [] { return std::make_pair(logicalWidth, logicalHeight); },
        [weak](bool full) {
            if (auto universal = weak.lock()) universal->initScreen(full);
        });
    ce::EngineServices services;
    services.timer = std::make_shared<ce::FrameworkLoopTimer>();
    services.random = std::make_shared<ce::FrameworkRandom>();
    services.display = std::make_shared<ce::FrameworkDisplayFactory>();
    services.animations = std::make_shared<ce::AnimationTimers>();
    services.input = std::make_shared<ce::InputStatics>();
    services.scripts = std::make_shared<com::tessary::behavior::ScriptEngineLink>();
    services.actors = std::make_shared<com::tessary::models::ActorMaker>();
    services.exit = std::make_shared<ce::FrameworkGameExit>();
    // A playthrough replaces the timer as well as adding the watcher: time then follows the frames
    // run, which keeps the recorded steps in line with them. A bad file raises its error here,
    // before an engine exists.
    if (const std::string& play = RunOptions::current().play; !play.empty()) {
        services.watcher = PlaythroughDriver::read(play);
        services.timer = std::make_shared<FrameStepTimer>();
    }
    services.content = std::make_shared<ce::DataGameContent>([] { return std::make_shared<com::tessary::graphics::G>(); });
    Engine::create(root, std::move(services));
    // The hook stays set after this call, so it looks up the engine when it runs and does nothing
    // if there is none.
    Config::hooks.reloadScreen = [] {
        if (Engine::engine) Engine::engine->reloadScreen();
    };

    auto stage = get_stage();
    if (!stage) return;
    stage->dispatchEvent(std::make_shared<fw::Event>(fw::Event::RESIZE, false, false));
    auto w = window.lock();
    if (w && w->fullscreen())
        stage->dispatchEvent(std::make_shared<fw::FullScreenEvent>(fw::FullScreenEvent::FULL_SCREEN, false, false, true, true));
}

void Universal::initWindow(const std::shared_ptr<fw::Window>& w) {
    window = w;
    if (!w) return;
    if (auto stage = w->stage()) {
        // The stage's own fitting is switched off because computeLayout does all of it; otherwise
        // both would scale the picture.
        stage->set_align("topLeft");
        stage->set_scaleMode("noScale");
    }
}

void Universal::setupTracing(bool force) {
    // Saved on the first call only: by a later call the function in force may be the silent one
    // set below, and saving that would lose the real output.
    if (!oldTrace) oldTrace = rt::traceFunction();
    if (force || !Config::releaseMode) {
        rt::setTraceFunction(*oldTrace);
    } else {
        rt::setTraceFunction([](const rt::Dynamic&, const rt::PosInfos&) {});
    }
}

void Universal::reloadGame() {
    if (!am) throw rt::ScriptError("Universal: no application class");
    // Looked up by name at run time, so am must have been set before; a missing class or method
    // raises an error instead of being ignored.
    auto fn = am->getStaticFunction("reloadGame");
    if (!fn) throw rt::ScriptError("Invalid field:reloadGame");
    fn->call({});
}

void Universal::addReloadListener(const rt::FunctionPtr& listener) {
    if (!am) throw rt::ScriptError("Universal: no application class");
    // The array is held by pointer, so the push reaches the application's own list. Listeners run
    // in the order they were added, and one added twice is listed twice.
    auto list = am->getStatic("reloadListeners").value.asArray();
    if (!list) throw rt::ScriptError("Invalid field:reloadListeners");
    list->push(listener);
}

void Universal::clearStatics() {
    window.reset();
    am = nullptr;
    // The saved function goes back into force before the copy is dropped. Without a copy,
    // setupTracing has not replaced anything and tracing is left alone.
    if (oldTrace) rt::setTraceFunction(*oldTrace);
    oldTrace.reset();
    windowWidth = windowHeight = logicalWidth = logicalHeight = 0;
}

// Runs during static initialisation and makes the class reachable by name. The texts are what
// lookups match, so renaming one can break a caller without a compile error.
static const bool registered = rt::ClassBuilder<Universal>("Universal", "openfl.display.Sprite")
                                   .constructor<>()
                                   .method<&Universal::initScreen>("initScreen")
                                   .method<&Universal::initServices>("initServices")
                                   .method<&Universal::preloaderComplete>("preloaderComplete")
                                   .staticField<&Universal::windowWidth>("windowWidth")
                                   .staticField<&Universal::windowHeight>("windowHeight")
                                   .staticField<&Universal::logicalWidth>("logicalWidth")
                                   .staticField<&Universal::logicalHeight>("logicalHeight")
                                   .staticMethod<&Universal::setupTracing>("setupTracing")
                                   .staticMethod<&Universal::reloadGame>("reloadGame")
                                   .staticMethod<&Universal::addReloadListener>("addReloadListener")
                                   .done();
