/*
 * Tests start-up, reload, input and a crash of the application on a dummy window, then the
 * manifest set-up and the command-line options by themselves. The fixture writes a small game into
 * a scratch folder and config() points the application there, so create() runs the path from
 * manifest through preloading to the engine. Much of the state involved is static, so TearDown
 * resets what a run leaves behind, and the tests outside the fixture or touching further statics
 * tidy up themselves.
 */
#include "app/ApplicationMain.h"

#include "app/ManifestResources.h"
#include "app/RunOptions.h"
#include "app/Universal.h"

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/models/GameModel.h"
#include "framework/app/Application.h"
#include "framework/app/Lib.h"
#include "framework/app/ProcessEntry.h"
#include "framework/app/Window.h"
#include "framework/app/dummy/DummyWindowBackend.h"
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/Assets.h"
#include "framework/assets/Preloader.h"
#include "framework/display/Sprite.h"
#include "framework/events/Event.h"
#include "framework/system/System.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "support/ChildProcess.h"
#include "support/GameData.h"
#include "support/ScratchFolder.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace application_main_test {

namespace {

using com::tessary::Config;
using com::tessary::Engine;

// The closure refers to the caller's log, which must outlive any listener that may still run; the
// text is copied.
rt::FunctionPtr note(std::vector<std::string>& log, std::string what) {
    return rt::makeClosure("note", 0, [&log, what](std::vector<rt::Dynamic>&) {
        log.push_back(what);
        return rt::Dynamic();
    });
}

// A whole start-up on a dummy window: the manifest comes from a scratch
// folder named as the configuration's root path.
class ApplicationMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Application::setBackendFactory([this] {
            auto b = std::make_unique<fw::DummyWindowBackend>();
            // The state is taken before the backend is handed over, so a test can inspect the
            // window after the application has become its owner.
            state = b->state();
            return fw::WindowBackendPtr(std::move(b));
        });
        Config::loadFromString(R"({"stageWidth":1136,"stageHeight":640,"gameScale":1,"scales":["1x"]})", false);
        // The engine starts on a game without scenes.
        const std::string data = testsupport::writeGameData(folder.path());
        // The preload flag on a.txt is what the first test relies on when it expects the file to
        // be cached.
        folder.write("manifest/default.json", R"({"name":"default","assets":[{"id":"a.txt","path":"a.txt","type":"text","size":2,"preload":true},)" +
                                                  data + "]}");
        // Two bytes, matching the size given in the manifest.
        folder.write("a.txt", "hi");
        RunOptions::current() = RunOptions{};
        // A fixed number of frames lets create() return, so the tests can look at the result.
        RunOptions::current().frames = 3;
        RunOptions::current().unthrottled = true;
    }
    // The application is shut down first, before the data and assets it used are reset. The
    // backend factory is removed as well because its lambda holds a pointer to this fixture.
    void TearDown() override {
        ApplicationMain::shutdown();
        // The content read for the engine goes with the run.
        com::tessary::Data::resetStatics();
        com::tessary::models::GameModel::resetStatics();
        fw::Assets::reset();
        RunOptions::current() = RunOptions{};
        fw::Application::setBackendFactory(nullptr);
    }
    rt::RecordPtr config() {
        auto c = ApplicationMain::applicationConfig();
        // The closing slash is needed: manifest paths are made by appending to the root as it
        // stands.
        c->setField("rootPath", folder.path() + "/");
        return c;
    }

    testsupport::ScratchFolder folder{"appmain"};
    // Stays null until the factory has made a backend.
    std::shared_ptr<fw::DummyWindowBackend::State> state;
};

TEST_F(ApplicationMainTest, OpensTheGameWindowAndHandsOverToTheEngineAfterPreloading) {
    ApplicationMain::create(config());
    EXPECT_EQ(ApplicationMain::exitCode, 0);
    // An ASSERT, since the lines below dereference the state.
    ASSERT_TRUE(state);
    EXPECT_EQ(state->title, "Bramblekeep");
    EXPECT_EQ(state->spec.width, 1136);
    EXPECT_EQ(state->spec.height, 640);
    EXPECT_FALSE(state->spec.resizable);
    EXPECT_TRUE(state->spec.vsync);
    EXPECT_TRUE(state->spec.stencilBuffer);
    EXPECT_FALSE(state->spec.depthBuffer);
    EXPECT_FALSE(state->spec.hasX);
    EXPECT_EQ(ApplicationMain::app->frameRate(), 65);
    EXPECT_EQ(ApplicationMain::app->framesRun(), 3);

    // The preloader read the manifest from the root path and is done.
    auto library = fw::Assets::getLibrary("default");
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->isCached("a.txt"));
    ASSERT_TRUE(ApplicationMain::app->preloader());
    EXPECT_TRUE(ApplicationMain::app->preloader()->complete());
    // The loading screen is gone; the root sprite holds the engine's layers.
    auto stage = ApplicationMain::app->stage();
    ASSERT_EQ(stage->get_numChildren(), 1);
    EXPECT_EQ(ApplicationMain::universal->get_parent(), fw::Lib::current());
    ASSERT_TRUE(Engine::engine);
    EXPECT_EQ(ApplicationMain::universal->get_numChildren(), 6);
    EXPECT_EQ(Engine::screenWidth, 1136);
    // The configuration lists 1x as its single scale.
    EXPECT_EQ(Engine::IMG_BASE, "1x");
}

TEST_F(ApplicationMainTest, ReloadRunsTheListenersAndStartsANewEngineUnderANewRootSprite) {
    // main() names the entry class before it creates the application.
    Universal::am = rt::ClassRegistry::instance().resolveClass("ApplicationMain");
    ApplicationMain::create(config());
    // Kept from before the reload, to show that both objects are replaced and not reused.
    auto oldRoot = ApplicationMain::universal;
    auto oldEngine = Engine::engine;
    ASSERT_TRUE(oldEngine);
    std::vector<std::string> log;
    Universal::addReloadListener(note(log, "first"));
    Universal::addReloadListener(note(log, "second"));

    Universal::reloadGame();
    // Comparing the whole log checks the order of the listeners and also that each ran exactly
    // once.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(oldRoot->get_parent(), nullptr);
    ASSERT_NE(ApplicationMain::universal, oldRoot);
    EXPECT_EQ(ApplicationMain::universal->get_parent(), fw::Lib::current());
    ASSERT_TRUE(Engine::engine);
    EXPECT_NE(Engine::engine, oldEngine);
    // The new root was scaled for the same window.
    EXPECT_DOUBLE_EQ(Engine::screenScaleX, 1);

    // The null goes straight into the list, past addReloadListener, so the failure comes when the
    // listeners are run. The try block is there to check the message as well as the type.
    ApplicationMain::reloadListeners->push(rt::Dynamic());
    try {
        ApplicationMain::reloadGame();
        FAIL() << "a null listener must fail";
    } catch (const rt::ScriptError& e) {
        EXPECT_STREQ(e.what(), "Null Function Pointer");
    }
}

TEST_F(ApplicationMainTest, TheEnginesInputHearsTheWindowAndAReloadSubscribesItAgain) {
    using com::tessary::Input;
    // TearDown has no reset for Input, so this test clears it at both ends; a key left down would
    // upset the checks here or in a later test.
    Input::resetStatics();
    Universal::am = rt::ClassRegistry::instance().resolveClass("ApplicationMain");
    ApplicationMain::create(config());
    // Hands a key event directly to the application's window, with no real keyboard or event queue
    // involved.
    auto key = [](int sym, bool down) {
        fw::WindowEvent e;
        e.kind = down ? fw::WindowEvent::Kind::KeyDown : fw::WindowEvent::Kind::KeyUp;
        e.sym = sym;
        ApplicationMain::app->window()->handle(e);
    };
    EXPECT_TRUE(Input::_enabled);
    key(SDLK_LSHIFT, true);
    EXPECT_TRUE(Input::check("iSHIFT"));

    Universal::reloadGame();
    EXPECT_TRUE(Input::_enabled);
    EXPECT_FALSE(Input::check("iSHIFT")) << "the reload forgot the held key";
    key(SDLK_LCTRL, true);
    EXPECT_TRUE(Input::check("iCTRL"));
    // One key is down at this point. A shift carried over from before the reload, or a second
    // subscription counting the same press, would make this 2.
    EXPECT_EQ(Input::_keyNum, 1) << "subscribed once";
    Input::resetStatics();
}

TEST_F(ApplicationMainTest, AnExceptionInsideAFrameEndsTheProcessWithItsTextAndMinusOne) {
    // Runs in a forked child, so the exit code and error output can be examined and the changed
    // options and environment don't reach the other tests.
    auto r = testsupport::ChildProcess::fork([this] {
        ::setenv("BK_NO_MESSAGE_BOX", "1", 1);
        // Zero must not end the run early, or frame 2 would never come.
        RunOptions::current().frames = 0;
        // Frame handlers run whether or not their object is on the stage.
        auto bomb = std::make_shared<fw::Sprite>();
        int frames = 0;
        bomb->addEventListener(fw::Event::ENTER_FRAME, rt::makeClosure("bomb", 1, [&frames](std::vector<rt::Dynamic>&) -> rt::Dynamic {
                                   // The first frame passes, which shows that the error is caught
                                   // in the running loop and not during start-up.
                                   if (++frames == 2) throw std::runtime_error("Broken in frame 2");
                                   return rt::Dynamic();
                               }));
        return fw::ProcessEntry::run([&] {
            ApplicationMain::create(config());
            return ApplicationMain::exitCode;
        });
    });
    // Minus one arrives as 255 because a process's exit status keeps just the low 8 bits.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "Error: Broken in frame 2\n");
}

// Checks where the root path comes from, then whether the default library is handed on by name or
// as an object, and last how the preload list is applied to it.
TEST(ManifestResourcesTest, RootFromTheConfigurationOrTheProgramFolder) {
    ManifestResources::init(nullptr);
    const std::string program = fw::System::programFolder();
    EXPECT_EQ(fw::Assets::defaultRootPath(), program);
    EXPECT_EQ(fw::Assets::libraryPaths()["default"], program + "manifest/default.json");
    EXPECT_EQ(ManifestResources::preloadLibraryNames, (std::vector<std::string>{"default"}));
    EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    EXPECT_EQ(program.front(), '/');

    auto c = rt::Record::make();
    // A rootPath that is present but null counts as missing, so the program folder is used again.
    c->setField("rootPath", rt::Dynamic());
    ManifestResources::init(c);
    EXPECT_EQ(fw::Assets::defaultRootPath(), program);

    c->setField("rootPath", "/games/bk/");
    ManifestResources::init(c);
    EXPECT_EQ(fw::Assets::libraryPaths()["default"], "/games/bk/manifest/default.json");

    // A library already registered goes to the preloader as an object.
    auto lib = std::make_shared<fw::AssetLibrary>(fw::AssetManifest{}, "/games/bk/");
    fw::Assets::registerLibrary("default", lib);
    ManifestResources::init(c);
    // The library moves from one list to the other, so it isn't both loaded by name and passed as
    // an object.
    EXPECT_TRUE(ManifestResources::preloadLibraryNames.empty());
    ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
    EXPECT_EQ(ManifestResources::preloadLibraries[0], lib);

    // The preload list marks ids, IMG_BASE replaced, in those libraries.
    testsupport::ScratchFolder work("preload-list");
    // Lines are split at the newline alone. The first id therefore keeps its carriage return, the
    // blank line gives an empty id, and both IMG_BASE parts of the last line are replaced: three
    // marks in all.
    work.write("config/preloadPaths.txt", "assets/graphics/IMG_BASE/a.png\r\n\nIMG_BASE-IMG_BASE");
    const auto cwd = std::filesystem::current_path();
    // The list is looked up relative to the working directory. The old directory is restored
    // before the checks, so a failing one can't leave later tests in a folder that is about to go.
    std::filesystem::current_path(work.path());
    Engine::IMG_BASE = "2x";
    ApplicationMain::markPreloadPaths();
    std::filesystem::current_path(cwd);
    auto marks = lib->preload();
    EXPECT_TRUE(marks->get("assets/graphics/2x/a.png\r").toBool());
    EXPECT_TRUE(marks->get("").toBool());
    EXPECT_TRUE(marks->get("2x-2x").toBool());
    EXPECT_EQ(marks->keys().size(), 3u);

    // No fixture cleans up after this test, so it empties the statics it filled.
    Engine::IMG_BASE.clear();
    ManifestResources::preloadLibraries.clear();
    ManifestResources::preloadLibraryNames.clear();
    fw::Assets::reset();
}

TEST(RunOptionsTest, ParsesTheOptionsAndRefusesOthers) {
    RunOptions o = RunOptions::parse({"--frames", "12", "--unthrottled", "--screenshot", "last.png"});
    EXPECT_EQ(o.frames, 12);
    EXPECT_TRUE(o.unthrottled);
    EXPECT_EQ(o.screenshot, "last.png");
    // With no arguments the defaults show: zero frames and empty texts stand for options not
    // given.
    RunOptions none = RunOptions::parse({});
    EXPECT_EQ(none.frames, 0);
    EXPECT_FALSE(none.unthrottled);
    EXPECT_EQ(none.backend, "");
    EXPECT_EQ(RunOptions::parse({"--backend", "dummy"}).backend, "dummy");
    EXPECT_EQ(RunOptions::parse({"--play", "walk.json"}).play, "walk.json");
    EXPECT_EQ(none.play, "");
    // The cases cover a missing value, a zero or half-numeric frame count, an unknown option and
    // an unknown backend. Zero is refused when typed although it is the default. Each list needs a
    // first element, as it labels a failure.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--frames", "0"}, {"--frames", "3x"}, {"--screenshot"}, {"-x"}, {"--backend"}, {"--backend", "x11"}, {"--play"}})
        EXPECT_THROW(RunOptions::parse(bad), rt::ScriptError) << bad.front();
}

}  // namespace

}  // namespace application_main_test
