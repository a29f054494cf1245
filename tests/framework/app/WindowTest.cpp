/*
 * Runs an fw::Application on a dummy window back end and checks what window events do to the
 * window, the stage and the joysticks. The fixture installs a back end factory, creates the
 * application from a small config and keeps a pointer to the back end's state. Tests change that
 * state to play the platform's part, then pass events to window->handle, or call pumpEvents to
 * deliver what the back end has reported. Results are gathered as strings by script closures and
 * compared as whole lists, so order and unexpected extra events count as well as content.
 */
#include "framework/app/Application.h"
#include "framework/app/Lib.h"
#include "framework/app/dummy/DummyWindowBackend.h"
#include "framework/display/Sprite.h"
#include "framework/events/FullScreenEvent.h"
#include "framework/events/KeyboardEvent.h"
#include "framework/events/MouseEvent.h"
#include "framework/events/TouchEvent.h"
#include "framework/input/Joystick.h"

#include "runtime/Array.h"
#include "runtime/Function.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace window_test {

namespace {

using K = fw::WindowEvent::Kind;

// Sets the kind alone; the other fields keep the defaults of WindowEvent, and a test fills in
// those its event needs.
fw::WindowEvent ev(K kind) {
    fw::WindowEvent e;
    e.kind = kind;
    return e;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory has to be in place before create, because the window is made there and state
        // is filled in only when the factory runs.
        fw::Application::setBackendFactory([this] {
            auto b = std::make_unique<fw::DummyWindowBackend>();
            // Taken before the move below, after which b is empty.
            state = b->state();
            return fw::WindowBackendPtr(std::move(b));
        });
        auto win = rt::Record::make();
        win->setField("title", "Bramblekeep");
        win->setField("width", 1136);
        win->setField("height", 640);
        auto cfg = rt::Record::make();
        cfg->setField("fps", 65);
        cfg->setField("windows", rt::Array::of({win}));
        app = std::make_unique<fw::Application>();
        app->create(cfg);
        window = app->window();
        stage = app->stage();
    }
    void TearDown() override {
        // The application goes first, while the rest of the fixture is still alive. The factory
        // captures this fixture, so it must be removed before the fixture is destroyed.
        app.reset();
        fw::Application::setBackendFactory(nullptr);
        // Joystick devices are static and would otherwise carry over, so the next test could not
        // count on ids starting at 0.
        fw::Joystick::reset();
    }

    // Logs "type" (and what the stage size was when it arrived).
    rt::FunctionPtr logger(const std::string& tag) {
        // The stage size is read when the event arrives, not when the listener is made, so each
        // entry shows whether the size had already changed by then.
        return rt::makeClosure(tag, 1, [this, tag](std::vector<rt::Dynamic>&) {
            log.push_back(tag + " " + std::to_string(stage->get_stageWidth()) + "x" + std::to_string(stage->get_stageHeight()));
            return rt::Dynamic();
        });
    }

    // Shared with the back end that the application owns. Writing to it changes what the platform
    // appears to be doing, but the window learns of it only through an event.
    std::shared_ptr<fw::DummyWindowBackend::State> state;
    std::unique_ptr<fw::Application> app;
    fw::WindowPtr window;
    fw::StagePtr stage;
    std::vector<std::string> log;
};

TEST_F(WindowTest, StageCoversTheWindowAndHoldsTheRootContainer) {
    EXPECT_EQ(stage->get_stageWidth(), 1136);
    EXPECT_EQ(stage->get_stageHeight(), 640);
    EXPECT_EQ(stage->get_frameRate(), 65);
    EXPECT_EQ(stage->get_window(), window.get());
    // The full screen width belongs to the display, so it differs from the window's 1136 while the
    // window is not full screen.
    EXPECT_EQ(stage->get_fullScreenWidth(), 1920);
    ASSERT_NE(fw::Lib::current(), nullptr);
    EXPECT_EQ(fw::Lib::stage(), stage);

    auto child = std::make_shared<fw::Sprite>();
    auto grandchild = std::make_shared<fw::Sprite>();
    // Joined before either sprite is on the stage, so a single addChild on the root container has
    // to tell the whole subtree.
    child->addChild(grandchild);
    std::vector<std::string> order;
    // push_back returns nothing, so the comma expression lets one return statement both log and
    // give the closure its result.
    child->addEventListener("addedToStage", rt::makeClosure("c", 1, [&](auto&) { return order.push_back("child"), rt::Dynamic(); }));
    grandchild->addEventListener("addedToStage", rt::makeClosure("g", 1, [&](auto&) { return order.push_back("grandchild"), rt::Dynamic(); }));
    fw::Lib::current()->addChild(child);
    order.push_back("after addChild");
    // Parent before child, and both before addChild returns: the event is sent within the call and
    // not queued.
    EXPECT_EQ(order, (std::vector<std::string>{"child", "grandchild", "after addChild"}));
}

TEST_F(WindowTest, DisplayStateResizesAtOnceAndThePlatformReportSendsResize) {
    stage->addEventListener("resize", logger("resize"));
    stage->addEventListener("fullScreen", rt::makeClosure("fs", 1, [this](std::vector<rt::Dynamic>& a) {
                                log.push_back(std::string("fullScreen ") + (a[0].as<fw::FullScreenEvent>()->fullScreen ? "on" : "off"));
                                return rt::Dynamic();
                            }));
    int entered = 0;
    window->onFullscreen.add(rt::makeClosure("f", 0, [&](auto&) { return ++entered, rt::Dynamic(); }));
    // One call changes the window flag, the stage size, onFullscreen and the fullScreen event.
    // Only the resize event waits for the platform's own report.
    stage->set_displayState("fullScreenInteractive");
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(stage->get_stageWidth(), 1920) << "the stage size follows in the same call";
    EXPECT_EQ(entered, 1);
    // No resize entry yet; it appears once pumpEvents has delivered the report.
    EXPECT_EQ(log, (std::vector<std::string>{"fullScreen on"}));
    window->pumpEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"fullScreen on", "resize 1920x1080"}));

    log.clear();
    stage->set_displayState("normal");
    // The size is asked for explicitly after leaving full screen, and the stage width follows
    // before any events are pumped.
    window->resize(1136, 640);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(stage->get_stageWidth(), 1136);
    window->pumpEvents();
    // Only the last entry is compared, so this does not fix what is logged before the final
    // resize.
    EXPECT_EQ(log.back(), "resize 1136x640");
}

TEST_F(WindowTest, FullScreenFlagIsSetOnEntryOrRestoreAndClearedWhenThePlatformLeaves) {
    // The desktop puts the window in full screen by itself.
    state->fullscreen = true;
    // The state is changed before the event is handled, so the window finds the platform already
    // in full screen when the report arrives.
    state->width = 1920;
    state->height = 1080;
    int entered = 0, restored = 0;
    window->onFullscreen.add(rt::makeClosure("f", 0, [&](auto&) { return ++entered, rt::Dynamic(); }));
    window->onRestore.add(rt::makeClosure("r", 0, [&](auto&) {
        ++restored;
        // The mark is made by this handler, from inside the restore callback. It sets the window's
        // own flag and leaves the back end's mode alone, which is why the two can differ below.
        window->markFullscreen();
        return rt::Dynamic();
    }));
    window->handle([] { auto e = ev(K::Resized); e.x = 1920; e.y = 1080; return e; }());
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(entered, 1);

    // The platform leaves full screen: the flag goes.
    state->fullscreen = false;
    state->width = 1136;
    state->height = 640;
    // No size is put in this event; the new size and mode are in the back end state set just
    // above.
    window->handle(ev(K::Resized));
    EXPECT_FALSE(window->fullscreen());

    // A restore marks it again without a mode change; a later size report
    // in the same windowed mode does not clear it.
    window->handle(ev(K::Restored));
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_FALSE(state->fullscreen);
    // The platform was windowed at the last report as well, so nothing has been left and the mark
    // stays. Clearing the flag on any windowed report would break this.
    window->handle(ev(K::Resized));
    EXPECT_TRUE(window->fullscreen());
}

TEST_F(WindowTest, FocusAndKeysReachTheStageWithPriorityAndRepeats) {
    stage->addEventListener("activate", logger("activate"));
    stage->addEventListener("deactivate", logger("deactivate"));
    std::vector<std::string> keys;
    // Added first but with the default priority, so it runs after the input listener, which is
    // added later with priority 2.
    auto plain = rt::makeClosure("plain", 1, [&](std::vector<rt::Dynamic>& a) {
        auto k = a[0].as<fw::KeyboardEvent>();
        keys.push_back("p" + k->type + std::to_string(k->keyCode));
        return rt::Dynamic();
    });
    stage->addEventListener("keyDown", plain);
    rt::FunctionPtr input;
    input = rt::makeClosure("input", 1, [&](std::vector<rt::Dynamic>& a) {
        auto k = a[0].as<fw::KeyboardEvent>();
        keys.push_back("i" + k->type + std::to_string(k->keyCode) + "/" + std::to_string(k->charCode));
        stage->removeEventListener("keyDown", plain);  // removed during the dispatch: still runs this time
        return rt::Dynamic();
    });
    stage->addEventListener("keyDown", input, false, 2);
    // The same closure serves both event types, so its entries include the type to tell them
    // apart.
    stage->addEventListener("keyUp", input, false, 2);

    window->handle(ev(K::FocusLost));
    window->handle(ev(K::FocusGained));
    auto down = ev(K::KeyDown);
    // The A key gives key code 65, the capital letter, and char code 97, the small one. The left
    // arrow further down gives key code 37 and char code 0, as it types nothing.
    down.sym = SDLK_a;
    down.scancode = SDL_SCANCODE_A;
    window->handle(down);
    // A held key sends keyDown again. By now the plain listener is gone, so this press adds only
    // an "i" entry.
    down.repeat = true;
    window->handle(down);
    auto up = ev(K::KeyUp);
    up.sym = SDLK_LEFT;
    up.scancode = SDL_SCANCODE_LEFT;
    window->handle(up);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate 1136x640", "activate 1136x640"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"ikeyDown65/97", "pkeyDown65", "ikeyDown65/97", "ikeyUp37/0"}));
}

TEST_F(WindowTest, MouseWheelAndTouchEvents) {
    std::vector<std::string> got;
    // mouseMove is listened for although no move is sent, so a press or release that also sent a
    // move would break the expected list.
    for (const char* type : {"mouseDown", "mouseUp", "rightMouseDown", "middleMouseUp", "mouseMove", "mouseWheel"}) {
        stage->addEventListener(type, rt::makeClosure(type, 1, [&got](std::vector<rt::Dynamic>& a) {
                                    auto m = a[0].as<fw::MouseEvent>();
                                    got.push_back(m->type + "@" + std::to_string(int(m->stageX)) + "," + std::to_string(int(m->stageY)) + ":" + std::to_string(m->delta));
                                    return rt::Dynamic();
                                }));
    }
    for (const char* type : {"touchBegin", "touchMove", "touchEnd"}) {
        stage->addEventListener(type, rt::makeClosure(type, 1, [&got](std::vector<rt::Dynamic>& a) {
                                    auto t = a[0].as<fw::TouchEvent>();
                                    got.push_back(t->type + "#" + std::to_string(t->touchPointID));
                                    return rt::Dynamic();
                                }));
    }
    auto m = ev(K::MouseDown);
    // Buttons follow SDL's numbering: 1 is left, 2 is middle and 3 is right. The button selects
    // the event type, so button 3 going down arrives as rightMouseDown.
    m.button = 1, m.x = 10, m.y = 20;
    window->handle(m);
    EXPECT_EQ(stage->get_mouseX(), 10);
    m.kind = K::MouseUp;
    window->handle(m);
    m.kind = K::MouseDown, m.button = 3;
    window->handle(m);
    m.kind = K::MouseUp, m.button = 2;
    window->handle(m);
    auto w = ev(K::MouseWheel);
    // No position is set on the wheel event; the expected 10,20 is where the earlier mouse events
    // left the pointer.
    w.wheel = -2;
    window->handle(w);
    auto f = ev(K::FingerDown);
    // Platform finger ids are mapped to the lowest free touch point. 900 gets 0 and 901 gets 1;
    // lifting 900 frees 0, which 902 then takes, while 901 stays 1 for its move.
    f.id = 900;
    window->handle(f);
    f.id = 901;
    window->handle(f);
    f.kind = K::FingerUp, f.id = 900;
    window->handle(f);
    f.kind = K::FingerDown, f.id = 902;
    window->handle(f);
    f.kind = K::FingerMove, f.id = 901;
    window->handle(f);
    EXPECT_EQ(got, (std::vector<std::string>{"mouseDown@10,20:0", "mouseUp@10,20:0", "rightMouseDown@10,20:0", "middleMouseUp@10,20:0",
                                             "mouseWheel@10,20:-2", "touchBegin#0", "touchBegin#1", "touchEnd#0", "touchBegin#0",
                                             "touchMove#1"}));
}

TEST_F(WindowTest, GamepadsTakeTheLowestFreeIdAndOutliveDisconnection) {
    // The keys are the platform's ids, which are separate from the device ids counted from 0. Each
    // entry gives a name and an axis count.
    state->joysticks[11] = {"Pad A", 4};
    state->joysticks[12] = {"Pad B", 2};
    state->joysticks[13] = {"Pad A", 4};
    std::vector<fw::JoystickPtr> announced;
    fw::Joystick::onConnect().add(rt::makeClosure("c", 1, [&](std::vector<rt::Dynamic>& a) {
        return announced.push_back(a[0].as<fw::Joystick>()), rt::Dynamic();
    }));
    auto add = [&](std::int64_t sdl) {
        // The event carries just the platform id, so the name and axis count expected below come
        // from the state's entry for it.
        auto e = ev(K::JoyAdded);
        e.id = sdl;
        window->handle(e);
    };
    add(11);
    add(12);
    add(11);  // announced again by the platform: ignored
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0]->id, 0);
    EXPECT_EQ(announced[0]->name, "Pad A");
    EXPECT_EQ(announced[0]->numAxes, 4);
    EXPECT_EQ(announced[1]->id, 1);

    std::vector<std::string> inputs;
    announced[0]->onAxisMove.add(rt::makeClosure("a", 2, [&](std::vector<rt::Dynamic>& a) {
        return inputs.push_back("axis" + a[0].toString() + "=" + a[1].toString()), rt::Dynamic();
    }));
    announced[0]->onHatMove.add(rt::makeClosure("h", 2, [&](std::vector<rt::Dynamic>& a) { return inputs.push_back("hat" + a[1].toString()), rt::Dynamic(); }));
    announced[0]->onDisconnect.add(rt::makeClosure("d", 0, [&](auto&) { return inputs.push_back("gone"), rt::Dynamic(); }));
    auto axis = ev(K::JoyAxis);
    // The lowest 16-bit value must come out as exactly -1.
    axis.id = 11, axis.index = 1, axis.value = -32768;
    window->handle(axis);
    auto hat = ev(K::JoyHat);
    // The hat value is a set of flags, so a diagonal is two of them together, here 9.
    hat.id = 11, hat.value = fw::Joystick::HAT_UP | fw::Joystick::HAT_LEFT;
    window->handle(hat);
    auto gone = ev(K::JoyRemoved);
    gone.id = 11;
    window->handle(gone);
    EXPECT_EQ(inputs, (std::vector<std::string>{"axis1=-1", "hat9", "gone"}));
    // The announced list still holds the joystick, so a script that kept it can read its name
    // after the pad is gone; only connected changes.
    EXPECT_FALSE(announced[0]->connected);
    EXPECT_EQ(announced[0]->name, "Pad A");

    // Removing pad 11 freed id 0. Pad 13 takes it although id 1 is still in use by pad 12, and
    // those two are the devices left at the end.
    add(13);
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced[2]->id, 0) << "a pad plugged in again is device 0 again";
    EXPECT_EQ(fw::Joystick::devices().size(), 2u);
}

}  // namespace

}  // namespace window_test
