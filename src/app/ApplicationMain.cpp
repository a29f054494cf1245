/*
 * Starts the program, runs its loop and restarts the game inside it. main() sets the engine's
 * hooks, loads the configuration and passes the application record to create(), which builds the
 * application, the root display object and the preloader and stays in exec() until the loop ends.
 * reloadGame() puts statics back and swaps in a new root object within the same application, while
 * shutdown() lets go of the shared objects. All of them work on the class's static members, so
 * there is one running application at a time.
 */
#include "app/ApplicationMain.h"

#include "app/ManifestResources.h"
#include "app/RunOptions.h"
#include "app/Universal.h"

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/utils/Utils.h"
#include "framework/app/Application.h"
#include "framework/app/Lib.h"
#include "framework/assets/Preloader.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Stage.h"
#include "framework/system/FileSystem.h"
#include "scripts/TessaryPreloader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

#include <string>
#include <vector>

using com::tessary::Config;
using com::tessary::Engine;

namespace {

// The classes whose statics a reload puts back, in this order; the engine's
// own go last, after these.
const char* const kResetOrder[] = {"Script",        "G",         "Actor",     "Font",  "GameModel", "Joystick", "SoundChannel", "Animation",
                                   "Collision",     "CollisionInfo", "TileLayer", "Utils", "Data",      "Input"};

// A static function of an engine class found by its short name; null while
// that class is not part of the program.
rt::FunctionPtr engineStatic(const std::string& shortName, const std::string& function) {
    auto& registry = rt::ClassRegistry::instance();
    for (const std::string& name : registry.classNames()) {
        // With position 0, rfind can match only at the start, which makes this a prefix test. A
        // class outside the engine is passed over even if its short name fits.
        if (name.rfind("com.tessary.", 0) != 0) continue;
        const rt::ClassInfo* info = registry.resolveClass(name);
        if (info && info->shortName == shortName) return info->getStaticFunction(function);
    }
    return nullptr;
}

void loadInputConfig() {
    if (auto fn = engineStatic("Input", "loadInputConfig")) fn->call({});
}

void writeScreenshot(const std::string& path) {
    auto stage = ApplicationMain::app ? ApplicationMain::app->stage() : nullptr;
    // The stage comes from the application, so a picture has to be taken before shutdown() clears
    // it.
    if (!stage) throw rt::ScriptError("No stage to take a picture of");
    // The image starts out filled with the stage colour made opaque, for example 0x336699 as
    // 0xFF336699, and the stage's contents are drawn over it.
    auto image = std::make_shared<fw::BitmapData>(stage->get_stageWidth(), stage->get_stageHeight(), false, 0xFF000000u | stage->get_color());
    image->draw(stage);
    fw::FileSystem::writeFile(path, fw::ByteArray(image->encodePng(), path));
}

}  // namespace

rt::RecordPtr ApplicationMain::windowConfig() {
    auto w = rt::Record::make();
    w->setField("allowHighDPI", false);
    w->setField("alwaysOnTop", false);
    w->setField("antialiasing", 0);
    w->setField("background", 0);
    w->setField("borderless", false);
    w->setField("colorDepth", 16);
    w->setField("depthBuffer", false);
    w->setField("display", 0);
    w->setField("fullscreen", false);
    w->setField("hardware", true);
    w->setField("height", 640);
    w->setField("hidden", false);
    w->setField("maximized", false);
    w->setField("minimized", false);
    w->setField("parameters", rt::Record::make());
    w->setField("resizable", false);
    w->setField("stencilBuffer", true);
    w->setField("title", "Bramblekeep");
    w->setField("vsync", true);
    w->setField("width", 1136);
    // Null, not 0: no position is given for the window.
    w->setField("x", rt::Dynamic());
    w->setField("y", rt::Dynamic());
    return w;
}

rt::RecordPtr ApplicationMain::applicationConfig() {
    auto c = rt::Record::make();
    c->setField("build", "1");
    c->setField("company", "Tessary");
    c->setField("file", "Bramblekeep");
    c->setField("fps", 65);
    c->setField("name", "Bramblekeep");
    c->setField("orientation", "");
    c->setField("packageName", "com.example.myapp");
    c->setField("version", "1.0.0");
    c->setField("windows", rt::Array::of({windowConfig()}));
    return c;
}

void ApplicationMain::main() {
    Universal::am = rt::ClassRegistry::instance().resolveClass("ApplicationMain");
    // The hooks are set before the configuration is loaded, so they are in place for whatever runs
    // from there on.
    Config::hooks.setupTracing = [](bool enabled) { Universal::setupTracing(enabled); };
    Config::hooks.reloadGame = [] { Universal::reloadGame(); };
    Config::hooks.loadInputConfig = loadInputConfig;

    // Tracing is switched on explicitly for the loading; the call without an argument follows once
    // configuration and input are loaded.
    Universal::setupTracing(true);
    // Has to come before load() for another configuration file to take effect.
    if (!RunOptions::current().config.empty()) Config::filePath = RunOptions::current().config;
    Config::load();
    loadInputConfig();
    Universal::setupTracing();

    create(applicationConfig());
}

void ApplicationMain::markPreloadPaths() {
    const std::string text = com::tessary::utils::Utils::getConfigText("config/preloadPaths.txt");
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true) {
        // Splits at line feeds and keeps the last piece even without one. Empty pieces are kept
        // too: "a\nb\n" gives "a", "b" and an empty id.
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The search goes on behind the inserted text, so a base that itself held the placeholder
        // could not make this loop forever. The 8 below is the placeholder's length.
        for (std::size_t at = line.find("IMG_BASE"); at != std::string::npos; at = line.find("IMG_BASE", at + Engine::IMG_BASE.size()))
            line.replace(at, 8, Engine::IMG_BASE);
        ids.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Every id is marked in every library, without asking whether the library has it.
    for (const auto& library : ManifestResources::preloadLibraries)
        for (const std::string& id : ids) library->preload()->set(id, true);
}

void ApplicationMain::create(const rt::RecordPtr& config) {
    const RunOptions& options = RunOptions::current();
    // Chosen before the application is made. Any name other than "dummy" selects SDL, and an empty
    // one leaves the backend as it is.
    if (!options.backend.empty())
        fw::Application::useBackend(options.backend == "dummy" ? fw::Application::Backend::DUMMY : fw::Application::Backend::SDL);
    app = std::make_shared<fw::Application>();
    app->setFrameLimit(options.frames);
    app->setThrottled(!options.unthrottled);
    app->create(config);

    ManifestResources::init(config);
    Universal::initWindow(app->windows().empty() ? nullptr : app->windows().front());

    universal = std::make_shared<Universal>();
    if (auto current = fw::Lib::current()) current->addChild(universal);

    markPreloadPaths();

    // The loading screen (and its picture) is made only if loading outlasts
    // the first frame.
    preloader_ = std::make_shared<fw::Preloader>(fw::Preloader::DisplayMaker([] { return std::make_shared<scripts::TessaryPreloader>(); }));
    app->setPreloader(preloader_);
    // A weak pointer, so the preloader's listener does not keep the root object alive; if it is
    // gone by the time loading completes, the callback does nothing.
    std::weak_ptr<Universal> target = universal;
    preloader_->onComplete.add(rt::makeClosure("Universal.preloaderComplete", 0, [target](std::vector<rt::Dynamic>&) {
                                   if (auto u = target.lock()) u->preloaderComplete();
                                   return rt::Dynamic();
                               }),
                               false, 0);
    // Listener and libraries are all in place before load(), so a load that completes at once is
    // still noticed.
    for (const auto& library : ManifestResources::preloadLibraries) preloader_->addLibrary(library);
    for (const std::string& name : ManifestResources::preloadLibraryNames) preloader_->addLibraryName(name);
    preloader_->load();

    // Returns only when the loop has ended, so the screenshot shows the last state of the stage.
    exitCode = app->exec();
    if (!options.screenshot.empty()) writeScreenshot(options.screenshot);
}

void ApplicationMain::reloadGame() {
    // A copy: a listener may add listeners.
    const std::vector<rt::Dynamic> listeners = reloadListeners->items();
    // The listeners run before anything is reset and still see the old game. A null entry throws
    // here, which leaves the statics and the root object untouched.
    for (const rt::Dynamic& entry : listeners) {
        auto fn = entry.asFunction();
        if (!fn) throw rt::ScriptError("Null Function Pointer");
        fn->call({});
    }
    // Names whose class is not in the program are skipped.
    for (const char* name : kResetOrder)
        if (auto fn = engineStatic(name, "resetStatics")) fn->call({});
    Engine::resetStatics();

    auto current = fw::Lib::current();
    // The old root is removed only if it is still a child of the current one; it may have been
    // detached already.
    if (universal && current && universal->get_parent().get() == current.get()) current->removeChild(universal);
    loadInputConfig();
    universal = std::make_shared<Universal>();
    if (current) current->addChild(universal);
    // Called directly, because the preloader is not run a second time for a reload.
    universal->preloaderComplete();
}

void ApplicationMain::shutdown() {
    // The engine's statics go first, while the display tree and the application still exist.
    Engine::resetStatics();
    if (universal) {
        // The parent holds a reference of its own, so clearing the static alone would leave the
        // object in the tree.
        if (auto parent = universal->get_parent()) parent->removeChild(universal);
        universal = nullptr;
    }
    preloader_ = nullptr;
    app = nullptr;
    ManifestResources::preloadLibraries.clear();
    ManifestResources::preloadLibraryNames.clear();
    Universal::clearStatics();
    // A new empty array, not null, because reloadGame() reads the list without a check.
    reloadListeners = rt::Array::make();
}

// Runs during static initialisation, so the class can already be resolved by name when main()
// looks it up.
static const bool registered = rt::ClassBuilder<ApplicationMain>("ApplicationMain")
                                   .noConstructor()
                                   .staticField<&ApplicationMain::app>("app")
                                   .staticField<&ApplicationMain::universal>("universal")
                                   .staticField<&ApplicationMain::reloadListeners>("reloadListeners")
                                   .staticMethod<&ApplicationMain::main>("main")
                                   .staticMethod<&ApplicationMain::create>("create")
                                   .staticMethod<&ApplicationMain::reloadGame>("reloadGame")
                                   .done();
