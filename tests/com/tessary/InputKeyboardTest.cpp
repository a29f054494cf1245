// Keyboard state and controls, stepped by the engine with key events
// injected through the dummy window back end.
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "framework/display/Stage.h"
#include "framework/events/KeyboardEvent.h"
#include "framework/input/KeyCodes.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/engine/WindowInputRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace input_keyboard_test {

using com::tessary::Engine;
using com::tessary::Input;
using rt::Dynamic;

namespace {

// What one step saw of a control. The defaulted comparison lets a test check a whole run of steps
// in one expectation.
struct Seen {
    bool check, pressed, released;
    bool operator==(const Seen&) const = default;
};
// Lets a failed comparison print readable values, such as {1,1,0} for held and newly pressed.
std::ostream& operator<<(std::ostream& os, const Seen& s) { return os << "{" << s.check << "," << s.pressed << "," << s.released << "}"; }

rt::ArrayPtr codes(std::initializer_list<Dynamic> list) { return rt::Array::of(list); }

// Drives Input through the window back end and records what scripts would see. Tests queue key
// events with rig.key, then run rig.step, during which the watch listener reads the control before
// the update at the end of the step clears the pressed and released marks.
class InputKeyboard : public ::testing::Test {
protected:
    // What each step sees of `control`.
    void watch(const std::string& control) {
        // Adds one entry to seen per step and none for an idle frame. The control name is captured
        // by value because the listener outlives this call.
        engine()->whenUpdatedListeners->push(rt::makeClosure("watch", 2, [this, control](std::vector<Dynamic>&) {
            seen.push_back({Input::check(control), Input::pressed(control), Input::released(control)});
            return Dynamic();
        }));
    }
    // Counts calls of an any-key list and what keyString was then.
    rt::FunctionPtr counter(int& calls) {
        // Holds a reference to the caller's counter, so that variable must live as long as events
        // can reach the listener.
        return rt::makeClosure("count", 2, [&calls](std::vector<Dynamic>&) { return ++calls, Dynamic(); });
    }
    Engine* engine() { return rig.harness->engine.get(); }
    // Calls the handlers directly, for codes that no window key produces, such as -1 or 7001. A
    // type other than "keyDown" goes to the release handler.
    void keyEvent(const std::string& type, int code) { (type == "keyDown" ? Input::onKeyDown : Input::onKeyUp)(std::make_shared<fw::KeyboardEvent>(type, code, 0)); }

    testsupport::WindowInputRig rig;
    std::vector<Seen> seen;
};

TEST_F(InputKeyboard, EngineStartSubscribesAndDefinesShiftAndControl) {
    EXPECT_TRUE(Input::_enabled);
    EXPECT_EQ(Input::_control->get("iSHIFT").toString(), "[16]");
    EXPECT_EQ(Input::_control->get("iCTRL").toString(), "[17]");
    // -1 stands for no swipe once input is enabled; a reset leaves 0 instead.
    EXPECT_EQ(Input::swipeDirection, -1);
    ASSERT_NE(Input::roxAgent, nullptr);
    EXPECT_TRUE(Input::multiTouchEnabled);
    for (const char* type : {"keyDown", "keyUp", "mouseDown", "mouseUp", "mouseWheel", "rightMouseDown", "rightMouseUp", "middleMouseDown",
                             "middleMouseUp", "touchBegin", "touchMove", "touchEnd"})
        EXPECT_TRUE(rig.stage->hasEventListener(type)) << type;

    Input::enable();  // a second call subscribes nothing more
    rig.key(true, SDLK_a);
    EXPECT_EQ(Input::_keyNum, 1);
    EXPECT_EQ(Input::_pressNum, 1);
}

TEST_F(InputKeyboard, ControlIsHeldWhileAKeyIsAndReleasedForOneStepAfter) {
    // Key 65 is second in the list, so the control has to look past its first key.
    Input::define("Keys", codes({37, 65}));
    watch("Keys");
    rig.key(true, SDLK_a);
    rig.step();
    rig.step();
    rig.key(false, SDLK_a);
    rig.step();
    rig.step();
    // Read step by step: newly pressed, still held, released, then nothing. The release mark lasts
    // one step, like the press mark.
    EXPECT_EQ(seen, (std::vector<Seen>{{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}));
}

TEST_F(InputKeyboard, AnyKeyControlFollowsEveryKey) {
    // A code of -1 in a control matches whatever key is used, not a key with that number.
    Input::define("Any", codes({-1}));
    watch("Any");
    rig.step();
    rig.key(true, SDLK_q);
    rig.step();
    // Space goes down before Q comes up, so a key is held throughout. The third step then reports
    // held, pressed and released together, which a control for a single key would not show for
    // this sequence.
    rig.key(true, SDLK_SPACE);
    rig.key(false, SDLK_q);
    rig.step();
    rig.key(false, SDLK_SPACE);
    rig.step();
    EXPECT_EQ(seen, (std::vector<Seen>{{false, false, false}, {true, true, false}, {true, true, true}, {false, false, true}}));
}

TEST_F(InputKeyboard, DownAndUpBetweenStepsArePressedAndReleasedInTheFirstStepOnly) {
    Input::define("Jump", codes({32}));
    watch("Jump");
    // Both events arrive before a step has run. The key is already up when the step looks, so
    // check is false, but the press and the release are both still reported; a quick tap is not
    // lost.
    rig.key(true, SDLK_SPACE);
    rig.key(false, SDLK_SPACE);
    rig.idleFrame();  // a frame without a step keeps the press waiting
    EXPECT_TRUE(seen.empty());
    rig.step();
    rig.step();
    EXPECT_EQ(seen, (std::vector<Seen>{{false, true, true}, {false, false, false}}));
    // The slot for the key is overwritten with -1 and the list keeps its length, so the number of
    // valid entries has to come from _pressNum and not from the size.
    EXPECT_EQ(Input::_press, (std::vector<int>{-1})) << "update overwrites, it does not shrink";
}

TEST_F(InputKeyboard, RepeatsArePressedOnceButReachTheAnyKeyListenersAndTheText) {
    Input::define("A", codes({65}));
    watch("A");
    int downs = 0, ups = 0;
    engine()->whenAnyKeyPressedListeners->push(counter(downs));
    engine()->whenAnyKeyReleasedListeners->push(counter(ups));
    rig.key(true, SDLK_a);
    rig.step();
    // The third argument marks the event as an automatic repeat. The key is already held, so no
    // new press is recorded, but the listeners and the typed text still get it.
    rig.key(true, SDLK_a, true);
    rig.key(true, SDLK_a, true);
    rig.step();
    rig.key(false, SDLK_a);
    EXPECT_EQ(seen, (std::vector<Seen>{{true, true, false}, {true, false, false}}));
    // One real press plus two repeats; the text "AAA" has the same origin.
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(Input::keyString, "AAA");
    EXPECT_EQ(Input::_keyNum, 0);
}

TEST_F(InputKeyboard, TypedTextKeepsTheLast101CapitalsDigitsAndBlanks) {
    // Backspace on an empty string must leave it empty and not cut before its start.
    rig.key(true, SDLK_BACKSPACE);
    EXPECT_EQ(Input::keyString, "");
    // The keys are not released in between. From the 27th event on the letters come from keys
    // already held, so typing does not depend on a fresh press.
    for (int i = 0; i < 110; ++i) rig.key(true, SDLK_a + i % 26);
    ASSERT_EQ(Input::keyString.size(), 101u);
    // 110 letters with room for 101 drop the first nine, A to I, and J becomes the start.
    EXPECT_EQ(Input::keyString.substr(0, 3), "JKL") << "the first nine letters are gone";
    Input::keyString.clear();
    rig.key(true, SDLK_a, false, true);
    rig.key(true, SDLK_a);
    rig.key(true, SDLK_5);
    rig.key(true, SDLK_SPACE);
    // Neither the comma nor the shift key adds a character, so the text stays at four: two
    // letters, a digit and a blank.
    rig.key(true, SDLK_COMMA);
    rig.key(true, SDLK_LSHIFT);
    EXPECT_EQ(Input::keyString, "AA5 ");
    rig.key(true, SDLK_BACKSPACE);
    EXPECT_EQ(Input::keyString, "AA5");
    // The last character takes two bytes. Backspace has to remove both, since cutting one byte
    // would leave invalid text after "ab".
    Input::keyString = "ab\xC3\xA9";  // written by name as UTF-8
    rig.key(true, SDLK_BACKSPACE);
    EXPECT_EQ(Input::keyString, "ab");
}

TEST_F(InputKeyboard, CodesAbove7000OnlyBecomeTheLastKey) {
    int downs = 0, ups = 0;
    engine()->whenAnyKeyPressedListeners->push(counter(downs));
    engine()->whenAnyKeyReleasedListeners->push(counter(ups));
    // 7001 is the first code past the limit: it is remembered as the last key but touches no
    // counter, list or listener. 7000, tried below, is still an ordinary key.
    keyEvent("keyDown", 7001);
    keyEvent("keyUp", 7001);
    EXPECT_EQ(Input::lastKey, 7001);
    EXPECT_EQ(Input::_keyNum + Input::_pressNum + Input::_releaseNum, 0);
    EXPECT_EQ(downs + ups, 0);
    keyEvent("keyDown", 7000);
    EXPECT_TRUE(Input::checkKey(7000));
    EXPECT_TRUE(Input::pressedKey(7000));
    EXPECT_EQ(downs, 1);
    // An unknown platform key from the window is above 7000 too.
    fw::WindowEvent e;
    e.kind = fw::WindowEvent::Kind::KeyDown;
    e.sym = SDLK_AUDIOPLAY;
    e.scancode = SDL_SCANCODE_AUDIOPLAY;
    rig.window->handle(e);
    EXPECT_GT(Input::lastKey, 7000);
    // The one key counted is 7000 from above, which is still held; the unknown key added nothing.
    EXPECT_EQ(Input::_keyNum, 1);
}

TEST_F(InputKeyboard, AKeyListenerMayDropTheEngine) {
    // As a listener that reloads the game does; the walk goes on over the list it began.
    int calls = 0;
    engine()->whenAnyKeyPressedListeners->push(rt::makeClosure("reload", 2, [this, &calls](std::vector<Dynamic>&) {
        ++calls;
        // The rig and the static pointer both hold the engine, so both have to let go before it
        // can be destroyed while its listener is still running.
        rig.harness->engine.reset();
        Engine::engine.reset();
        return Dynamic();
    }));
    engine()->whenAnyKeyPressedListeners->push(counter(calls));
    rig.key(true, SDLK_r);
    // The first listener and the counter share this variable, so 2 means the second was still
    // called after the engine had been dropped.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Engine::engine, nullptr);
    rig.key(true, SDLK_t);
    EXPECT_EQ(Input::keyString, "RT") << "input goes on without an engine";
}

TEST_F(InputKeyboard, ReleaseOfAKeyNotHeldOnlyCallsTheListeners) {
    int ups = 0;
    engine()->whenAnyKeyReleasedListeners->push(counter(ups));
    // B was never pressed. The any-key listeners hear the event as it comes, but with no held key
    // to let go there is no release to record.
    rig.key(false, SDLK_b);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(Input::_releaseNum, 0);
    EXPECT_FALSE(Input::releasedKey(66));
}

TEST_F(InputKeyboard, NegativeCodesChangeNoKeyState) {
    int downs = 0, ups = 0;
    engine()->whenAnyKeyPressedListeners->push(counter(downs));
    engine()->whenAnyKeyReleasedListeners->push(counter(ups));
    // -1 is the any-key marker in controls and cannot be a position in the key list. The listeners
    // are still called, while the state lists are not even grown.
    keyEvent("keyDown", -1);
    keyEvent("keyUp", -1);
    EXPECT_EQ(Input::lastKey, -1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(Input::_key.empty());
    EXPECT_EQ(Input::_keyNum + Input::_pressNum + Input::_releaseNum, 0);
    EXPECT_TRUE(Input::_press.empty());
}

TEST_F(InputKeyboard, ConfiguredControlsBecomeCodeLists) {
    // The configuration is static and shared with other tests, so it is put back below before the
    // first expectation, where a failed ASSERT could leave the test early.
    auto saved = com::tessary::Config::keys;
    auto keys = rt::Map::make();
    // Names are turned into key codes in order: SPACE gives 32, W gives 87, and a name that is not
    // known gives 0 instead of dropping out of the list.
    keys->set("Jump", rt::Array::of({"SPACE", "W", "JUMP_KEY"}));
    // A value that is not a list is skipped with one trace naming the control, and the other
    // controls still load.
    keys->set("Broken", "SPACE");
    com::tessary::Config::keys = keys;
    Input::define("Left", codes({37}));
    rt::TraceCapture traces;
    // The way the program's start-up reaches it.
    rt::ClassRegistry::instance().resolveClass("com.tessary.Input")->getStaticFunction("loadInputConfig")->call({});
    com::tessary::Config::keys = saved;
    EXPECT_EQ(Input::_control->get("Jump").toString(), "[32,87,0]");
    EXPECT_EQ(Input::_control->get("Left").toString(), "[37]") << "controls not configured keep their keys";
    EXPECT_FALSE(Input::_control->exists("Broken"));
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_NE(traces.lines()[0].text.find("Broken"), std::string::npos);
}

TEST_F(InputKeyboard, DefineKeepsTheListItself) {
    auto list = codes({37});
    Input::define("Left", list);
    // Added after define, and the control still reacts to it: Input holds the same array and not a
    // copy, so changing the list later changes the control.
    list->push(65);
    rig.key(true, SDLK_a);
    EXPECT_TRUE(Input::check("Left"));
    EXPECT_EQ(Input::getControlMap(), Input::_control);
    EXPECT_EQ(Input::indexOf(list, 65), 1);
    EXPECT_EQ(Input::indexOf(list, 66), -1);
    EXPECT_FALSE(Input::check("Nothing"));
}

TEST_F(InputKeyboard, SimulatedKeysGoThroughTheHandlers) {
    Input::define("Empty", rt::Array::make());
    Input::define("Any", codes({-1, 65}));
    Input::define("Right", codes({39, 68}));
    int downs = 0, ups = 0;
    engine()->whenAnyKeyPressedListeners->push(counter(downs));
    engine()->whenAnyKeyReleasedListeners->push(counter(ups));

    // A control with an empty key list is simulated as key 0.
    Input::simulateKeyPress("Empty");
    EXPECT_TRUE(Input::checkKey(0));
    EXPECT_EQ(Input::lastKey, 0);
    Input::simulateKeyRelease("Empty");
    EXPECT_FALSE(Input::checkKey(0));
    // The press and release of key 0 are still waiting for a step, so the marker test below
    // compares with these values and not with 0.
    const int keyNum = Input::_keyNum, pressNum = Input::_pressNum, releaseNum = Input::_releaseNum;

    // The first key here is -1. Simulation takes it as it stands, so the listeners are called but
    // no key state changes, and key 65 further down the list is not tried.
    Input::simulateKeyPress("Any");
    Input::simulateKeyRelease("Any");
    EXPECT_EQ(Input::lastKey, -1);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(Input::_keyNum, keyNum);
    EXPECT_EQ(Input::_pressNum, pressNum);
    EXPECT_EQ(Input::_releaseNum, releaseNum);

    Input::simulateKeyPress("Missing");
    EXPECT_EQ(downs, 2) << "a control without a key list is ignored";
    EXPECT_EQ(Input::lastKey, -1);

    // Key-state listeners hear a simulated press at once and again from the step.
    std::vector<std::string> heard;
    auto listeners = rt::Array::of({rt::makeClosure("keyState", 3, [&heard](std::vector<Dynamic>& a) {
        heard.push_back(a[0].toString() + "/" + a[1].toString());
        return Dynamic();
    })});
    engine()->whenKeyPressedListeners->set("Right", listeners);
    // Set by hand together with the map entry, because the test fills the map directly.
    engine()->hasKeyPressedListeners = true;
    Input::simulateKeyPress("Right");
    EXPECT_TRUE(Input::checkKey(39));
    EXPECT_FALSE(Input::checkKey(68)) << "only the first key is simulated";
    rig.step();
    Input::simulateKeyRelease("Right");
    rig.step();
    // In pairs: the simulated press at once and again from the step, then the release at once and
    // again from the step. A listener for a simulated key must therefore expect to be called
    // twice.
    EXPECT_EQ(heard, (std::vector<std::string>{"true/false", "true/false", "false/true", "false/true"}));
}

TEST_F(InputKeyboard, BackKeyPressesTheEscapeControls) {
    Input::define("Esc", codes({27}));
    Input::define("Menu", codes({13, 27}));
    auto down = std::make_shared<fw::KeyboardEvent>("keyDown", fw::KeyCodes::BACK, 0);
    // The back key is translated for controls that start with Escape, and the event's default
    // action is stopped. Menu lists Escape second and so its first key, 13, stays up.
    Input::ignoreBackKey(down);
    EXPECT_EQ(Input::lastEvent, down);
    EXPECT_TRUE(down->isDefaultPrevented());
    EXPECT_TRUE(Input::check("Esc"));
    EXPECT_FALSE(Input::checkKey(13)) << "only controls whose first key is Escape";
    Input::ignoreBackKey(std::make_shared<fw::KeyboardEvent>("keyUp", fw::KeyCodes::BACK, 0));
    EXPECT_FALSE(Input::check("Esc"));
    auto other = std::make_shared<fw::KeyboardEvent>("keyDown", 65, 0);
    // For another key this handler does nothing at all: the default action stays and the key is
    // not passed on to the normal key handling.
    Input::ignoreBackKey(other);
    EXPECT_FALSE(other->isDefaultPrevented());
    EXPECT_FALSE(Input::checkKey(65));
}

TEST_F(InputKeyboard, HandlersRunBeforeDefaultPriorityStageListeners) {
    int seenKey = 0;
    // Reads lastKey at the moment it is called, so 37 shows that Input had already handled the
    // same event.
    rig.stage->addEventListener("keyDown", rt::makeClosure("late", 1, [&seenKey](std::vector<Dynamic>&) { return seenKey = Input::lastKey, Dynamic(); }));
    rig.key(true, SDLK_LEFT);
    EXPECT_EQ(seenKey, 37);
}

TEST_F(InputKeyboard, ResetUnsubscribesAndPutsEverythingBack) {
    Input::define("Left", codes({37}));
    // State is made dirty first, with a key and a mouse button held and the wheel flag set, so
    // that the checks after the reset have something to find.
    rig.key(true, SDLK_LEFT);
    rig.mouse(true);
    Input::mouseWheel = true;
    // The way a reload reaches it.
    rt::ClassRegistry::instance().resolveClass("com.tessary.Input")->getStaticFunction("resetStatics")->call({});
    EXPECT_FALSE(Input::_enabled);
    EXPECT_EQ(Input::_control->size(), 0);
    EXPECT_TRUE(Input::_key.empty() && Input::_press.empty());
    EXPECT_EQ(Input::_keyNum + Input::_pressNum + Input::lastKey, 0);
    EXPECT_FALSE(Input::mouseDown || Input::mousePressed);
    EXPECT_EQ(Input::roxAgent, nullptr);
    EXPECT_EQ(Input::multiTouchPoints, nullptr);
    EXPECT_EQ(Input::swipeDirection, 0);
    for (const char* type : {"keyDown", "keyUp", "mouseDown", "touchBegin", "touchEnd"}) EXPECT_FALSE(rig.stage->hasEventListener(type)) << type;
    EXPECT_FALSE(rig.rootSprite->hasEventListener("rox_gesture_swipe"));
    EXPECT_FALSE(rig.rootSprite->hasEventListener("touchBegin")) << "the recognizer let go too";
    // With the stage listeners gone the event must not reach Input, and the last key stays 0.
    // Enabling again below shows that a reset does not block a later start.
    rig.key(true, SDLK_RIGHT);
    EXPECT_EQ(Input::lastKey, 0);

    Input::enable();
    rig.key(true, SDLK_RIGHT);
    EXPECT_EQ(Input::lastKey, 39);
}

TEST_F(InputKeyboard, StatesReadAndWrittenByName) {
    const rt::ClassInfo* info = rt::ClassRegistry::instance().resolveClass("com.tessary.Input");
    rig.key(true, SDLK_b);
    EXPECT_EQ(info->getStatic("_press").value.toString(), "[66]");
    // The list is indexed by key code and grows to fit: B is 66, so it has 67 entries, 0 to 66.
    EXPECT_EQ(info->getStatic("_key").value.asArray()->length(), 67);
    EXPECT_EQ(info->getStatic("keyString").value.toString(), "B");
    // The written list takes effect at once, even for key 67, which never went down.
    EXPECT_TRUE(info->setStatic("_release", rt::Array::of({66, 67})));
    EXPECT_TRUE(Input::releasedKey(67));
    EXPECT_TRUE(info->getStaticFunction("check")->call({"iSHIFT"}).isBool());
    info->getStaticFunction("onKeyDown")->call({std::make_shared<fw::KeyboardEvent>("keyDown", 16, 0)});
    EXPECT_TRUE(Input::check("iSHIFT"));
}

}  // namespace

}  // namespace input_keyboard_test
