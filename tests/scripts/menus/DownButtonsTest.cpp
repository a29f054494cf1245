// The buttons that click only after a press on them: the switch-scene
// button over its transition styles, the URL buttons and their phone
// variants, the on-screen control button with its touch handlers, and
// the self-removing buttons and stubs over many reloads.

#include "ButtonContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "scripts/generated/Design_233_233_OnScreenButton.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace down_buttons_test {

namespace {

using namespace buttontest;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

// Gives the animation name of the first live actor of the type. A removed actor yields "(gone)",
// so a comparison fails with readable text where reading a null actor would crash the run.
std::string look(ScriptBench& bench, int type) {
    auto a = bench.actorOfType(type);
    return a ? ScriptBench::view(a).animation : "(gone)";
}

// Sets "Hide Controls" explicitly for each bench, so a test that hides the controls cannot depend
// on, or alter, what another bench starts with.
BenchSetup at(int scene, bool hideControls = false) {
    return {.game = &game(), .scene = scene, .attributes = {{"Hide Controls", rt::Dynamic(hideControls)}}};
}

// ---- switch-scene button ----

TEST(SwitchSceneButton, EachStyleLeavesAndEntersWithItsTransitions) {
    // What one style must record. A null leave means that no switch is expected at all, while an
    // empty enter means that the switch happens without an entering transition.
    struct Case {
        const char* leave;  // the transition's class; direction is its own
        const char* enter;  // empty: none of its own
    };
    // Rows pair with SWITCH_STYLES by position: index 3 is "Spotlight" and expects
    // CircleTransition both ways. The last row belongs to the lower-case "fade", which must match
    // no style, so the names are case-sensitive.
    const Case cases[] = {
        {"FadeOutTransition", "FadeInTransition"},   {"BlindsTransition", "BlindsTransition"},
        {"BubblesTransition", "BubblesTransition"}, {"CircleTransition", "CircleTransition"},
        {"PixelizeTransition", "PixelizeTransition"}, {"RectangleTransition", "RectangleTransition"},
        {"CrossfadeTransition", ""},                 {"SlideTransition", ""},
        {"SlideTransition", ""},                     {"SlideTransition", ""},
        {"SlideTransition", ""},                     {nullptr, nullptr},
    };
    // The bound comes from SWITCH_STYLES while the body indexes cases, so a style added there
    // needs a row here at the same position, or the loop reads past the table.
    for (std::size_t i = 0; i < SWITCH_STYLES.size(); ++i) {
        SCOPED_TRACE(SWITCH_STYLES[i]);
        // Scene ids run on from SWITCH_FIRST: index 0 is scene 200 and index 11, the unmatched
        // "fade", is scene 211.
        ScriptBench bench(at(SWITCH_FIRST + static_cast<int>(i)));
        bench.step();
        click(bench, SWITCH);
        // Checked before the branch for unmatched styles, because the click sound has to play even
        // when the style leads to no switch.
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
        EXPECT_EQ(look(bench, SWITCH), "hover");
        auto switches = bench.log().all({.kind = "switch"});
        if (!cases[i].leave) {
            EXPECT_TRUE(switches.empty()) << bench.log().text();
            continue;
        }
        ASSERT_EQ(switches.size(), 1u) << bench.log().text(true);
        EXPECT_EQ(switches[0].id, TARGET_B);
        EXPECT_EQ(switches[0].leave.kind, cases[i].leave);
        // The times out and in differ (2 and 5), so a button that swapped them would fail here.
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 2);
        EXPECT_EQ(switches[0].enter.kind, cases[i].enter);
        // Tests for a non-empty string through its first character. The null row never gets this
        // far, since the continue above has already left the iteration.
        if (*cases[i].enter) {
            EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 5);
        }
    }
}

TEST(SwitchSceneButton, OnlyAReleaseAfterAPressOnItClicks) {
    {
        SCOPED_TRACE("no next scene");
        ScriptBench bench(at(SWITCH_UNSET));
        bench.step();
        click(bench, SWITCH);
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        EXPECT_EQ(look(bench, SWITCH), "hover");
    }
    {
        // Leaving the button while it is held drops the press. Coming back shows "hover", not
        // "pressed", and the release that follows must therefore neither switch nor play the
        // sound.
        SCOPED_TRACE("press, leave, return, release");
        ScriptBench bench(at(SWITCH_FIRST));
        bench.step();
        const double x = middleX(bench, SWITCH), y = middleY(bench, SWITCH);
        bench.moveMouse(x, y);
        // Two steps, because the pointer's entering is noticed a step late; a press before that
        // would meet a button that does not yet know it is hovered.
        bench.step(2);
        bench.mouseDown(x, y);
        bench.step();
        EXPECT_EQ(look(bench, SWITCH), "pressed");
        // The button is 32 wide, so 100 to the right of its middle is well outside it.
        bench.moveMouse(x + 100, y);
        bench.step(2);
        EXPECT_EQ(look(bench, SWITCH), "normal");
        bench.moveMouse(x, y);
        bench.step(2);
        EXPECT_EQ(look(bench, SWITCH), "hover");
        bench.mouseUp(x, y);
        bench.step();
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    }
    {
        SCOPED_TRACE("sent by name");
        ScriptBench bench(at(SWITCH_FIRST));
        bench.step();
        auto button = bench.actorOfType(SWITCH);
        ASSERT_NE(button, nullptr);
        // Runs the event without any mouse input. No step follows before the log is read, so the
        // switch has to be recorded during the call itself.
        button->shout("_customEvent_SwitchScene", rt::Array::make());
        EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << bench.log().text(true);
    }
}

// ---- URL buttons ----

TEST(URLButton, APressAndReleaseOnItOpensItsAddressOnce) {
    ScriptBench bench(at(URL_SCENE));
    bench.step();
    EXPECT_EQ(bench.actorOfType(URL_IOS), nullptr);
    EXPECT_EQ(bench.actorOfType(URL_ANDROID), nullptr);
    click(bench, URL);
    auto opens = bench.log().all({.kind = "url"});
    ASSERT_EQ(opens.size(), 1u) << bench.log().text(true);
    EXPECT_EQ(opens[0].name, URL_ADDRESS);
    // The sound after the address.
    const auto& records = bench.log().records();
    // The record count stands for "not found". A missing address then fails the order check, as no
    // index is greater than the count, but a missing sound would pass it (say 4 < 9 with nine
    // records), hence the separate check that soundAt was set.
    std::size_t urlAt = records.size(), soundAt = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].kind == "url") urlAt = i;
        if (records[i].kind == "sound" && records[i].id == 547 && records[i].channel == 2) soundAt = i;
    }
    EXPECT_LT(urlAt, soundAt);
    EXPECT_NE(soundAt, records.size());
    EXPECT_EQ(look(bench, URL), "hover");

    // A release whose press began elsewhere: the look only.
    const double x = middleX(bench, URL), y = middleY(bench, URL);
    // The point (10, 10) lies clear of the buttons' places in this scene, so the press belongs to
    // none of them before the pointer slides onto the URL button.
    bench.moveMouse(10, 10);
    bench.step(2);
    bench.mouseDown(10, 10);
    bench.step();
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseUp(x, y);
    bench.step();
    // The log keeps growing over the test, so the one entry counted here is still the first
    // click's; the event sent by name below makes it two.
    EXPECT_EQ(bench.log().all({.kind = "url"}).size(), 1u);
    EXPECT_EQ(look(bench, URL), "hover");

    bench.actorOfType(URL)->shout("_customEvent_Action", rt::Array::make());
    EXPECT_EQ(bench.log().all({.kind = "url"}).size(), 2u);
    bench.run(500);
    for (const auto& r : bench.log().all({.kind = "url"})) EXPECT_EQ(r.name, URL_ADDRESS);
}

TEST(URLButton, ANonWebAddressOpensNothingAndTheSoundStillPlays) {
    ScriptBench bench(at(URL_SCRIPT));
    bench.step();
    click(bench, URL);
    EXPECT_TRUE(bench.log().hasNone({.kind = "url"}));
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
}

// ---- on-screen button ----

TEST(OnScreenButton, MouseSequences) {
    // One mouse sequence and what it must leave behind. The two flags select the path through the
    // loop below: where the press starts, and whether the pointer leaves before the release.
    struct Case {
        const char* name;
        int scene;
        bool pressOnIt;      // else press at (10, 10) and move onto it
        bool dragOff;        // leave it while held, release outside
        const char* looks[3];  // after the press / move, after leaving (or on it), after the release
        int presses;         // what the "Space" listeners hear
        int releases;
        bool heldAtEnd;
    };
    // Sliding is what separates the last two rows. Both press at (10, 10) and move on, but with
    // "Allow Slide" the button takes that as a press of its own, and without it shows "hover" and
    // the listeners hear nothing.
    const Case cases[] = {
        {"click", ONSCREEN_SCENE, true, false, {"pressed", "pressed", "hover"}, 1, 1, false},
        {"press, drag off", ONSCREEN_SCENE, true, true, {"pressed", "normal", "normal"}, 1, 1, false},
        {"slide on, slide off", ONSCREEN_SLIDE, false, true, {"pressed", "normal", "normal"}, 1, 1, false},
        {"press elsewhere, move on, release", ONSCREEN_SCENE, false, false, {"hover", "hover", "hover"}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench(at(c.scene));
        bench.step();
        // The list is static and outlives the bench, so entries of the previous case would be
        // counted again. Clearing after the first step also drops whatever was heard while the
        // scene loaded.
        SpaceWatch::heard.clear();
        EXPECT_EQ(look(bench, ONSCREEN), "normal");
        const double x = middleX(bench, ONSCREEN), y = middleY(bench, ONSCREEN);
        if (c.pressOnIt) {
            bench.moveMouse(x, y);
            bench.step(2);
            bench.mouseDown(x, y);
            bench.step();
            EXPECT_TRUE(com::tessary::Input::check("Space"));
        } else {
            bench.moveMouse(10, 10);
            bench.step(2);
            bench.mouseDown(10, 10);
            bench.step();
            bench.moveMouse(x, y);
            bench.step(2);
        }
        EXPECT_EQ(look(bench, ONSCREEN), c.looks[0]);
        if (c.dragOff) {
            bench.moveMouse(x + 100, y + 60);
            bench.step(2);
            // Read while the mouse button is still down: leaving the button has to let go of the
            // control by itself, without waiting for the release.
            EXPECT_FALSE(com::tessary::Input::check("Space"));
        } else {
            // Nothing new happens in this step; the look has to hold while the pointer stays where
            // it is.
            bench.step();
        }
        EXPECT_EQ(look(bench, ONSCREEN), c.looks[1]);
        // The release must come where the pointer now is. Releasing at the middle after a drag
        // would put it back over the button.
        bench.mouseUp(c.dragOff ? x + 100 : x, c.dragOff ? y + 60 : y);
        bench.step();
        EXPECT_EQ(look(bench, ONSCREEN), c.looks[2]);
        int presses = 0, releases = 0;
        for (const auto& h : SpaceWatch::heard) {
            // The flags add as 0 or 1, so a listener call with both set would count on both sides.
            presses += h.pressed;
            releases += h.released;
        }
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(releases, c.releases);
        EXPECT_EQ(com::tessary::Input::check("Space"), c.heldAtEnd);
    }
}

TEST(OnScreenButton, HiddenButtonsStillWorkAndMobileOnesGo) {
    {
        SCOPED_TRACE("hidden controls");
        ScriptBench bench(at(ONSCREEN_SCENE, true));
        bench.step();
        auto button = bench.actorOfType(ONSCREEN);
        ASSERT_NE(button, nullptr);
        // Hiding stops the drawing only: the actor stays alive and its click still reaches the
        // listeners, first the press and then the release.
        EXPECT_FALSE(button->drawsImage());
        SpaceWatch::heard.clear();
        click(bench, ONSCREEN);
        ASSERT_EQ(SpaceWatch::heard.size(), 2u);
        EXPECT_TRUE(SpaceWatch::heard[0].pressed);
        EXPECT_TRUE(SpaceWatch::heard[1].released);
    }
    {
        SCOPED_TRACE("mobile only");
        // Cleared before the bench exists, unlike above, because this button removes itself early
        // and a press sent during loading has to be counted too.
        SpaceWatch::heard.clear();
        ScriptBench bench(at(ONSCREEN_MOBILE));
        bench.step(3);
        EXPECT_EQ(bench.actorOfType(ONSCREEN), nullptr);
        int presses = 0;
        for (const auto& h : SpaceWatch::heard) presses += h.pressed;
        EXPECT_EQ(presses, 0);
    }
    {
        // The button's look follows the mouse although its control is unknown, and "Space" must
        // stay untouched by it.
        SCOPED_TRACE("a control the input does not define");
        ScriptBench bench(at(ONSCREEN_UNDEFINED));
        bench.step();
        const double x = middleX(bench, ONSCREEN), y = middleY(bench, ONSCREEN);
        bench.moveMouse(x, y);
        bench.step(2);
        bench.mouseDown(x, y);
        bench.step();
        EXPECT_EQ(look(bench, ONSCREEN), "pressed");
        bench.mouseUp(x, y);
        bench.step();
        EXPECT_EQ(look(bench, ONSCREEN), "hover");
        EXPECT_FALSE(com::tessary::Input::check("Space"));
    }
}

TEST(OnScreenButton, TouchHandlersCalledDirectly) {
    ScriptBench bench(at(ONSCREEN_SCENE));
    bench.step();
    // Behaviours are named after 10000 plus the actor type, so ONSCREEN, which is 5510, carries
    // "B15510".
    auto button = bench.actorWithBehavior("B" + std::to_string(10000 + ONSCREEN));
    ASSERT_NE(button, nullptr);
    auto* behaviour = button->behaviors->find("B" + std::to_string(10000 + ONSCREEN));
    ASSERT_NE(behaviour, nullptr);
    auto script = std::dynamic_pointer_cast<scripts::Design_233_233_OnScreenButton>(behaviour->script);
    ASSERT_NE(script, nullptr);
    using com::tessary::Engine;
    // The handlers receive stage pixels, while the test thinks in game coordinates. With a SCALE
    // of 1, a screen scale of 2 and an offset of 10, game x 110 becomes 230.
    auto stageX = [](double gx) { return gx * Engine::SCALE * Engine::screenScaleX + Engine::screenOffsetX; };
    auto stageY = [](double gy) { return gy * Engine::SCALE * Engine::screenScaleY + Engine::screenOffsetY; };
    // Takes the handler as a member pointer and builds a new argument list for each call, in the
    // order id, x, y, since the handlers take the list by non-const reference.
    auto touch = [&](rt::Dynamic (scripts::Design_233_233_OnScreenButton::*h)(std::vector<rt::Dynamic>&), int id, double gx, double gy) {
        std::vector<rt::Dynamic> args{rt::Dynamic(id), rt::Dynamic(stageX(gx)), rt::Dynamic(stageY(gy))};
        ((*script).*h)(args);
    };
    using B = scripts::Design_233_233_OnScreenButton;
    // The list of touches is not empty at rest: it starts with one entry, so a length of 1 does
    // not mean that a finger is down.
    ASSERT_EQ(script->_TouchingIDs->length(), 1);
    SpaceWatch::heard.clear();
    // The button covers x 100 to 132 and y 60 to 76, so (110, 65) is inside, and (250, 65) in the
    // move below is outside.
    touch(&B::touchStart, 4, 110, 65);
    EXPECT_TRUE(com::tessary::Input::check("Space"));
    EXPECT_TRUE(script->touching(rt::Dynamic(4)));
    EXPECT_FALSE(script->touching(rt::Dynamic(0)) && script->_TouchingIDs->length() > 2);
    EXPECT_EQ(look(bench, ONSCREEN), "pressed");
    touch(&B::touchMove, 4, 250, 65);
    EXPECT_EQ(look(bench, ONSCREEN), "normal");
    EXPECT_FALSE(script->touching(rt::Dynamic(4)));
    EXPECT_TRUE(com::tessary::Input::check("Space"));  // without sliding the move changes the look only
    touch(&B::touchStart, 5, 110, 65);
    touch(&B::touchEnd, 5, 110, 65);
    // Finger 4 pressed the control and never ended, yet the end of finger 5 over the button lets
    // it go.
    EXPECT_FALSE(com::tessary::Input::check("Space"));
    EXPECT_FALSE(script->touching(rt::Dynamic(5)));
    EXPECT_EQ(look(bench, ONSCREEN), "normal");
    // On the edge is not inside.
    touch(&B::touchStart, 6, 100, 65);
    EXPECT_FALSE(script->_OnSelf);
}

// ---- self-removing buttons and stubs ----

std::size_t listenerCount(ScriptBench& bench) {
    // Sums the engine's four listener lists and two lists of each actor, so that a listener left
    // behind by a removed button shows up as a higher total.
    com::tessary::Engine& e = bench.engine();
    std::size_t n = 0;
    // A list that was never made counts as empty.
    auto count = [&](const rt::ArrayPtr& list) { n += list ? static_cast<std::size_t>(list->length()) : 0; };
    count(e.whenUpdatedListeners);
    count(e.whenDrawingListeners);
    count(e.whenMousePressedListeners);
    count(e.whenMouseReleasedListeners);
    if (e.allActors) {
        for (const auto& a : e.allActors->values()) {
            auto actor = std::dynamic_pointer_cast<com::tessary::models::Actor>(a);
            if (!actor) continue;
            count(actor->mouseOverListeners);
            count(actor->whenUpdatedListeners);
        }
    }
    // Recycled actors are kept in lists by type. They are counted as well, because listeners that
    // pile up on a pooled actor would not appear among the live ones.
    if (e.recycledActorsOfType) {
        for (const rt::Dynamic& list : e.recycledActorsOfType->values()) {
            auto items = list.asArray();
            if (!items) continue;
            for (const rt::Dynamic& a : items->items()) {
                auto actor = a.as<com::tessary::models::Actor>();
                if (!actor) continue;
                count(actor->mouseOverListeners);
                count(actor->whenUpdatedListeners);
            }
        }
    }
    return n;
}

TEST(ButtonStubs, ASceneOfThemLoadsAndReloadsWithoutGrowingTheListeners) {
    ScriptBench bench(at(STUBS));
    bench.step(2);
    for (int type : {TROPHY, URL_IOS, URL_ANDROID, VIRTUAL, RECORD, ONSCREEN}) EXPECT_EQ(bench.actorOfType(type), nullptr) << type;
    EXPECT_NE(bench.actorOfType(CHARTBOOST), nullptr);
    // Nothing traced beyond the scene's own loading.
    for (const auto& r : bench.log().all({.kind = "trace"})) EXPECT_EQ(r.name.rfind("Load Atlas", 0), 0u) << r.name;
    // Taken once the first load has settled. A single listener leaked by each reload would make
    // the final count first + 20.
    const std::size_t first = listenerCount(bench);
    for (int i = 0; i < 20; ++i) {
        bench.engine().switchScene(STUBS, nullptr, nullptr);
        // Gives each switch time to finish before the next one is asked for.
        bench.step(3);
    }
    EXPECT_EQ(listenerCount(bench), first);
    EXPECT_TRUE(bench.log().hasNone({.kind = "url"}));
}

}  // namespace

}  // namespace down_buttons_test
