// Gamepads driving controls: device events, bindings, pressure, saved
// configurations, disconnection and the reload. Devices are the framework's
// raw joysticks, their events raised on their signals.
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/JoystickButton.h"
#include "com/tessary/utils/Utils.h"
#include "framework/input/Joystick.h"
#include "framework/storage/SharedObject.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/Trace.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/engine/WindowInputRig.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace input_joystick_test {

using com::tessary::Engine;
using com::tessary::Input;
using com::tessary::JoystickButton;
using rt::Dynamic;

namespace {

// Key codes behind the controls that SetUp defines. A bound pad button acts through such a code,
// which is why a test can compare Input::lastKey with SPACE after a button event.
constexpr int SPACE = 32, ESCAPE = 27, DOWN = 40;

// Starts a test with an engine, joystick input switched on and one two-axis pad connected as
// device 0. Tests raise events on the pad's own signals rather than calling Input's handlers, so
// they cover the subscription as well as the handling. Results are read from Input's static state
// and from heard, which the any-gamepad listeners fill in the order of the events.
class InputJoystick : public ::testing::Test {
protected:
    // The storage folder is set first, before a test can open a slot. Joystick input is enabled
    // before the pad connects, so the pad arrives through the connection signal;
    // AfterAReloadTheSecondEnableHearsEachPressOnce covers the opposite order, where the pad is
    // already there.
    void SetUp() override {
        ::setenv("BK_STORAGE_DIR", slots.path().c_str(), 1);
        Input::define("Space", rt::Array::of({SPACE}));
        Input::define("Esc", rt::Array::of({ESCAPE}));
        Input::define("Down Analog", rt::Array::of({DOWN}));
        Input::enableJoystick();
        pad = fw::Joystick::connect("Pad", 2);
        hear();
    }
    void TearDown() override { ::unsetenv("BK_STORAGE_DIR"); }

    // What the any-gamepad listeners hear: "+id" pressed, "-id" released.
    void hear() {
        // The listeners live in this engine's lists and not in Input, so they survive
        // Input::resetStatics and can show whether events still arrive after it.
        Engine* e = rig.harness->engine.get();
        e->whenAnyGamepadPressedListeners->push(rt::makeClosure("pressed", 2, [this](std::vector<Dynamic>& a) {
            // The first argument is the full id, device number included: axis 0 of device 0 pushed
            // to the positive side gives "0, +axis 0" and is logged as "+0, +axis 0".
            heard.push_back("+" + a[0].toString());
            return Dynamic();
        }));
        e->whenAnyGamepadReleasedListeners->push(rt::makeClosure("released", 2, [this](std::vector<Dynamic>& a) {
            heard.push_back("-" + a[0].toString());
            return Dynamic();
        }));
    }
    // Dispatches on the current pad, so a test that reconnects must assign the new device to pad
    // before it calls this again.
    void button(int n, bool down) { (down ? pad->onButtonDown : pad->onButtonUp).dispatch({n}); }
    void axis(int n, double value) { pad->onAxisMove.dispatch({n, value}); }
    void hat(int flags) { pad->onHatMove.dispatch({0, flags}); }

    // Slot names are opened once per process, so every test takes new ones.
    static std::string unique(const std::string& base) {
        // The process id separates test processes that run at the same time and the counter
        // separates calls within one process. The counter is not reset between tests, so a name
        // does not come back.
        static int n = 0;
        return base + std::to_string(::getpid()) + "_" + std::to_string(n++);
    }

    // Declared before the rig, so the folder is created first and removed last, after the engine
    // is gone.
    testsupport::ScratchFolder slots{"pads"};
    testsupport::WindowInputRig rig;
    fw::JoystickPtr pad;
    std::vector<std::string> heard;
};

using Strings = std::vector<std::string>;

TEST_F(InputJoystick, ConnectingMakesTheDeviceStateAndIsTraced) {
    // Capturing starts after SetUp, so the line for the first pad is not in it and the list can be
    // compared as a whole.
    rt::TraceCapture traces;
    auto second = fw::Joystick::connect("Second Pad", 3);
    EXPECT_EQ(traces.texts(), Strings{"Connected Joystick: Second Pad"});
    // The fixture's pad holds index 0, so the second one is device 1. Its three axes give three
    // zeros in both axis lists, and a hat is two numbers, horizontal then vertical. The button
    // list starts empty and grows when a button is used.
    EXPECT_EQ(Input::_joyAxisState[1], (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Input::_joyAxisPressure[1], (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Input::_joyHatState[1], (std::vector<int>{0, 0}));
    EXPECT_TRUE(Input::_joyButtonState[1].empty());
    fw::Joystick::disconnect(second);
    EXPECT_EQ(traces.texts().back(), "Disconnected Joystick: Second Pad");
    EXPECT_EQ(Input::_joyAxisState.count(1), 1u) << "state outlives the device";
}

TEST_F(InputJoystick, AxisPastTheDeadZoneSwingsFromOneSideToTheOtherInOneEvent) {
    // With a dead zone of 0.2, the value 0.2 still counts as centred and 0.21 is the first to
    // press the positive side. The move on to 0.5 stays on that side and so announces nothing new.
    Input::setJoySensitivity(0.2);
    axis(0, 0.2);
    EXPECT_TRUE(heard.empty()) << "the edge of the dead zone is inside it";
    axis(0, 0.21);
    axis(0, 0.5);
    EXPECT_EQ(heard, Strings{"+0, +axis 0"});
    // No centred event comes between 0.5 and -0.5, so the handler itself has to release the
    // positive side before it presses the negative one. Without that release a control bound to
    // "+axis 0" would stay held.
    axis(0, -0.5);
    EXPECT_EQ(heard, (Strings{"+0, +axis 0", "-0, +axis 0", "+0, -axis 0"}));
    EXPECT_EQ(Input::_joyAxisState[0], (std::vector<int>{-1, 0}));
    // The pressure keeps the signed value of the axis, while the state list holds just the side,
    // -1, 0 or 1.
    EXPECT_DOUBLE_EQ(Input::_joyAxisPressure[0][0], -0.5);
}

TEST_F(InputJoystick, HatMovesReleaseTheOldDirectionsBeforePressingTheNew) {
    // One hat event can carry two directions. They are announced one by one, horizontal before
    // vertical, and the releases below keep that order too.
    hat(fw::Joystick::HAT_UP | fw::Joystick::HAT_LEFT);
    EXPECT_EQ(heard, (Strings{"+0, left hat", "+0, up hat"}));
    heard.clear();
    hat(fw::Joystick::HAT_DOWN);
    EXPECT_EQ(heard, (Strings{"-0, left hat", "-0, up hat", "+0, down hat"}));
    // Down is +1 in the second place; the first went back to 0 when left was released.
    EXPECT_EQ(Input::_joyHatState[0], (std::vector<int>{0, 1}));
}

TEST_F(InputJoystick, ABoundButtonIsTheControlsFirstKeyForOneStep) {
    Input::mapJoystickButton("0, 0", "Space");
    std::vector<std::string> seen;
    // The listener runs inside the step, while the pressed and released marks are still set.
    // Reading them after rig.step() would be too late, because the update at the end of the step
    // clears them.
    rig.harness->engine->whenUpdatedListeners->push(rt::makeClosure("watch", 2, [&seen](std::vector<Dynamic>&) {
        seen.push_back(std::string(Input::check("Space") ? "held" : "-") + (Input::pressed("Space") ? " pressed" : "") +
                       (Input::released("Space") ? " released" : ""));
        return Dynamic();
    }));
    button(0, true);
    rig.step();
    rig.step();
    button(0, false);
    rig.step();
    // The button goes down before step one and up before step three. The middle step therefore
    // sees the control held but no longer newly pressed, and the last sees just the release.
    EXPECT_EQ(seen, (Strings{"held pressed", "held", "- released"}));
    EXPECT_EQ(heard, (Strings{"+0, 0", "-0, 0"}));
    // The button went through the key handling as code 32, the first key in the control's list.
    EXPECT_EQ(Input::lastKey, SPACE);
}

TEST_F(InputJoystick, BindingAnIdOrAControlAgainUnbindsWhatItHad) {
    // A second id for one control unbinds the first.
    Input::mapJoystickButton("0, 0", "Space");
    Input::mapJoystickButton("0, 1", "Space");
    // A control has one id at a time, so the map holds the new id alone and no stale entry for "0,
    // 0".
    EXPECT_EQ(Input::_joyControlMap->keys(), std::vector<Dynamic>{"0, 1"});
    button(0, true);
    EXPECT_FALSE(Input::check("Space")) << "button 0 reaches only the any-gamepad listeners";
    EXPECT_EQ(heard, Strings{"+0, 0"});
    button(1, true);
    EXPECT_TRUE(Input::check("Space"));
    // Both buttons go up before the second half, so nothing is still held when the same ids are
    // bound again.
    button(0, false);
    button(1, false);

    // One id for a second control leaves the first an empty list.
    Input::clearJoystickConfig();
    Input::mapJoystickButton("0, 0", "Space");
    Input::mapJoystickButton("0, 0", "Esc");
    // The list stays in the map but is empty, so code that looks up a control's buttons must allow
    // for a list without a first element. The pressure check below goes through that case.
    ASSERT_NE(Input::_controlButtonMap->get("Space").asArray(), nullptr);
    EXPECT_TRUE(Input::_controlButtonMap->get("Space").asArray()->empty());
    button(0, true);
    EXPECT_TRUE(Input::check("Esc"));
    EXPECT_FALSE(Input::check("Space"));
    EXPECT_EQ(Input::getButtonPressure("Space"), 0.0) << "falls back to the keyboard";
    rig.key(true, SDLK_SPACE);
    EXPECT_EQ(Input::getButtonPressure("Space"), 1.0);
}

TEST_F(InputJoystick, PressureIsTheAxisDeflectionOrFullForAHatOrButton) {
    Input::mapJoystickButton("0, +axis 1", "Down Analog");
    // 0.6 is past the dead zone, so the deflection itself is returned and not a value rescaled to
    // start at the edge of the zone.
    axis(1, 0.6);
    EXPECT_DOUBLE_EQ(Input::getButtonPressure("Down Analog"), 0.6);
    // 0.1 is inside the dead zone, which is 0.12 after a reset. The axis then counts as released
    // and the pressure is 0, not 0.1.
    axis(1, 0.1);
    EXPECT_EQ(Input::getButtonPressure("Down Analog"), 0.0);
    rig.key(true, SDLK_DOWN);
    EXPECT_EQ(Input::getButtonPressure("Down Analog"), 1.0) << "its keys held";
    // The key has to be up before the next check: while held it gives full pressure by itself and
    // would hide what the axis contributes.
    rig.key(false, SDLK_DOWN);
    // The binding is for "+axis 1", so a deflection of -0.9 belongs to another id and adds
    // nothing, however large it is.
    axis(1, -0.9);
    EXPECT_EQ(Input::getButtonPressure("Down Analog"), 0.0) << "the other side";

    Input::mapJoystickButton("0, down hat", "Space");
    hat(fw::Joystick::HAT_DOWN);
    EXPECT_EQ(Input::getButtonPressure("Space"), 1.0);
    Input::mapJoystickButton("0, 4", "Esc");
    button(4, true);
    EXPECT_EQ(Input::getButtonPressure("Esc"), 1.0);
    // A hat word naming no direction is never pressed, centred or not.
    Input::define("Middle", rt::Array::of({50}));
    Input::mapJoystickButton("0, middle hat", "Middle");
    hat(0);
    EXPECT_EQ(Input::getButtonPressure("Middle"), 0.0);
}

TEST_F(InputJoystick, SavedConfigurationIsReadBackByTheNextRun) {
    // Taken in the parent because it contains the process id; a name made inside the children
    // would differ between the one that saves and the one that loads.
    const std::string name = unique("round");
    // Saving and loading run in separate processes because a slot is opened once per process.
    // Loading in the same one could be answered from the object in memory and would not prove that
    // the data reached the disk. Both children inherit BK_STORAGE_DIR and so use the same folder.
    auto saved = testsupport::ChildProcess::fork([&name] {
        Input::clearJoystickConfig();
        Input::mapJoystickButton("0, 0", "Space");
        Input::mapJoystickButton("0, -axis 1", "Up Analog");
        Input::setJoySensitivity(0.3);
        Input::saveJoystickConfig(name);
        // The exit code carries a check back to the parent: 0 means that joyData is null again
        // once the call has finished.
        return Input::joyData ? 1 : 0;
    });
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    auto loaded = testsupport::ChildProcess::fork([&name] {
        // Starts from no bindings, so whatever is printed below came from the slot.
        Input::clearJoystickConfig();
        Input::loadJoystickConfig(name);
        std::string out = Input::_joyControlMap->toString();
        for (const char* control : {"Space", "Up Analog"}) {
            auto list = Input::_controlButtonMap->get(control).asArray();
            // Loading must rebuild the button lists as well as the id map. A control with no list,
            // or with more or fewer than one button, prints "?" and fails the comparison in the
            // parent.
            out += std::string(" ") + control + "=" + (list && list->length() == 1 ? list->get(0).as<JoystickButton>()->a->toString() : "?");
        }
        // The child's error stream is how its result reaches the parent, which compares the text
        // as a whole.
        std::fprintf(stderr, "%s %g", out.c_str(), Input::joySensitivity);
        return Input::joyData ? 1 : 0;
    });
    EXPECT_EQ(loaded.exitCode, 0);
    EXPECT_EQ(loaded.err, "{0, 0 => Space, 0, -axis 1 => Up Analog} Space=[0,2,0] Up Analog=[0,0,1,-1] 0.3");
}

TEST_F(InputJoystick, LoadingTakesWhatTheRecordHoldsAndLeavesTheRestAlone) {
    // Writes fields straight into the slot under the "_jc-" prefix that Input uses, so a test can
    // build records that saveJoystickConfig would not produce. A null argument leaves its field
    // out.
    auto record = [](const std::string& name, const Dynamic& bindings, const Dynamic& sensitivity) {
        auto so = fw::SharedObject::getLocal("_jc-" + name);
        if (!bindings.isNull()) so->data()->setField("_joyControlMap", bindings);
        if (!sensitivity.isNull()) so->data()->setField("joySensitivity", sensitivity);
    };
    auto bindings = [](const std::string& id, const std::string& control) {
        auto m = rt::Map::make();
        m->set(id, control);
        return m;
    };

    // A button no pad has: loads, reads as not pressed, allocates nothing.
    const std::string far = unique("far");
    record(far, bindings("3, 99999", "Space"), 0.25);
    Input::loadJoystickConfig(far);
    EXPECT_EQ(Input::_joyControlMap->get("3, 99999").toString(), "Space");
    EXPECT_EQ(Input::getButtonPressure("Space"), 0.0);
    EXPECT_EQ(Input::_joyButtonState.count(3), 0u);
    EXPECT_EQ(Input::joySensitivity, 0.25);

    // Without a sensitivity it is 0.
    const std::string bare = unique("bare");
    record(bare, bindings("0, 1", "Esc"), Dynamic());
    Input::loadJoystickConfig(bare);
    // Loading replaces the bindings and does not merge them: the "3, 99999" entry from the
    // previous load is gone.
    EXPECT_EQ(Input::_joyControlMap->keys(), std::vector<Dynamic>{"0, 1"});
    EXPECT_EQ(Input::joySensitivity, 0.0);

    // Entries but no map of bindings: traced, nothing changes.
    const std::string broken = unique("broken");
    // The bindings field is a string here while the sensitivity of 0.5 is valid. The checks below
    // show that the valid half is not taken on its own: the sensitivity stays 0.
    record(broken, "0, 0", 0.5);
    {
        rt::TraceCapture traces;
        Input::loadJoystickConfig(broken);
        ASSERT_EQ(traces.texts().size(), 1u);
        EXPECT_NE(traces.texts()[0].find("_jc-" + broken), std::string::npos);
    }
    EXPECT_EQ(Input::_joyControlMap->keys(), std::vector<Dynamic>{"0, 1"});
    EXPECT_EQ(Input::joySensitivity, 0.0);

    // No record at all.
    Input::loadJoystickConfig(unique("none"));
    EXPECT_EQ(Input::_joyControlMap->keys(), std::vector<Dynamic>{"0, 1"});
    EXPECT_EQ(Input::joyData, nullptr);

    // A name the save storage refuses is traced, not thrown at the script.
    rt::TraceCapture traces;
    // The refused name is traced once by the save and once by the load, hence two lines, and the
    // bindings in use stay as they were.
    EXPECT_NO_THROW(Input::saveJoystickConfig("pads/1"));
    EXPECT_NO_THROW(Input::loadJoystickConfig("pads/1"));
    EXPECT_EQ(traces.texts().size(), 2u);
    EXPECT_EQ(Input::joyData, nullptr);
    EXPECT_EQ(Input::_joyControlMap->keys(), std::vector<Dynamic>{"0, 1"});
}

TEST_F(InputJoystick, BindingsMadeAfterASaveOrLoadStayOutOfTheSlot) {
    const std::string name = unique("kept");
    Input::mapJoystickButton("0, 0", "Space");
    Input::saveJoystickConfig(name);
    // Made after the save. If the slot shared the live map, this binding would show up in it and
    // could be written out later.
    Input::mapJoystickButton("0, 1", "Esc");
    auto slot = fw::SharedObject::getLocal("_jc-" + name);
    EXPECT_EQ(slot->data()->field("_joyControlMap").toString(), "{0, 0 => Space}");

    // Loading drops the unsaved "0, 1" binding. The next call then tests the other direction: the
    // live map must be a copy of what the slot holds, not the same object.
    Input::loadJoystickConfig(name);
    Input::mapJoystickButton("0, 2", "Esc");
    EXPECT_EQ(slot->data()->field("_joyControlMap").toString(), "{0, 0 => Space}");
    EXPECT_EQ(Input::_joyControlMap->toString(), "{0, 0 => Space, 0, 2 => Esc}");
}

TEST_F(InputJoystick, PullingThePadReleasesWhatItHeld) {
    Input::mapJoystickButton("0, 0", "Space");
    Input::define("Right", rt::Array::of({39}));
    Input::mapJoystickButton("0, right hat", "Right");
    button(0, true);
    hat(fw::Joystick::HAT_RIGHT);
    // This axis side is bound to no control, yet its release is still announced when the pad goes.
    axis(1, -0.8);
    // The step uses up the press marks, and clearing heard afterwards leaves just the releases
    // caused by the disconnection to compare.
    rig.step();
    ASSERT_TRUE(Input::check("Space"));
    ASSERT_TRUE(Input::check("Right"));
    heard.clear();

    fw::Joystick::disconnect(pad);
    // No step runs in between: the controls are let go during the disconnection itself. The order
    // heard is buttons, then axes, then hats.
    EXPECT_FALSE(Input::check("Space"));
    EXPECT_FALSE(Input::check("Right"));
    EXPECT_EQ(heard, (Strings{"-0, 0", "-0, -axis 1", "-0, right hat"}));
    EXPECT_EQ(Input::getButtonPressure("Space"), 0.0);
    EXPECT_TRUE(Input::released("Space")) << "in the next step";

    // The pad plugged in again is device 0 with fresh state.
    pad = fw::Joystick::connect("Pad", 2);
    button(0, true);
    EXPECT_TRUE(Input::check("Space"));
}

TEST_F(InputJoystick, AfterAReloadTheSecondEnableHearsEachPressOnce) {
    Input::resetStatics();
    EXPECT_FALSE(Input::_joystickEnabled);
    EXPECT_EQ(Input::joySensitivity, 0.12);
    EXPECT_TRUE(Input::_joyButtonState.empty());
    EXPECT_EQ(Input::_joyControlMap->size(), 0);

    // The pad is still connected and the engine's listeners are still in place, so silence here
    // can come only from Input no longer listening to the device.
    button(0, true);
    EXPECT_TRUE(heard.empty()) << "the reload unsubscribed";
    button(0, false);

    // The reset emptied the controls along with the bindings, so both are made again. Binding
    // works before joystick input is enabled.
    Input::define("Space", rt::Array::of({SPACE}));
    Input::mapJoystickButton("0, 0", "Space");
    // The pad was not reconnected, so enabling also has to pick up devices that are already
    // present.
    Input::enableJoystick();
    int keyDowns = 0;
    rig.harness->engine->whenAnyKeyPressedListeners->push(rt::makeClosure("count", 2, [&keyDowns](std::vector<Dynamic>&) {
        ++keyDowns;
        return Dynamic();
    }));
    button(0, true);
    EXPECT_EQ(heard, Strings{"+0, 0"});
    // A subscription left over from before the reload would handle the press twice and give 2
    // here.
    EXPECT_EQ(keyDowns, 1);
    EXPECT_TRUE(Input::check("Space"));
}

TEST_F(InputJoystick, GamepadStaticsAnswerByName) {
    const rt::ClassInfo* info = rt::ClassRegistry::instance().resolveClass("com.tessary.Input");
    ASSERT_NE(info, nullptr);
    info->getStaticFunction("mapJoystickButton")->call({"0, 3", "Esc"});
    axis(0, 0.7);
    button(3, true);
    EXPECT_EQ(info->getStaticFunction("getButtonPressure")->call({"Esc"}).toFloat(), 1.0);
    // Button 3 is the first one used, so the list grows to four entries and the three before it
    // are filled with false.
    EXPECT_EQ(info->getStatic("_joyButtonState").value.toString(), "{0 => [false,false,false,true]}");
    EXPECT_EQ(info->getStatic("_joyAxisState").value.toString(), "{0 => [1,0]}");
    EXPECT_TRUE(info->getStatic("_joystickEnabled").value.toBool());
    // Written from outside, the map loses the entry for device 0. The hat event that follows has
    // to recreate it rather than rely on the one made at connection.
    info->setStatic("_joyHatState", rt::Map::make(rt::Map::KeyKind::Int));
    EXPECT_TRUE(Input::_joyHatState.empty());
    hat(fw::Joystick::HAT_UP);
    EXPECT_EQ(heard.back(), "+0, up hat");
}

}  // namespace

}  // namespace input_joystick_test
