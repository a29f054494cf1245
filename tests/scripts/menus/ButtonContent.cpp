/*
 * Writes a small game as JSON text, with a scene for each button case, and offers it to the tests
 * as one shared content folder. Helpers write single attributes, behaviours, actors and scenes,
 * and build joins them with sprites, types, sounds and settings. The parts refer to each other by
 * number, a type's behaviour and sprite ids being derived from its own, so the helpers must keep
 * to the same offsets. A script registered here sits in each scene and notes what it hears of the
 * Space control. The last functions find a button's middle and click it through the bench.
 */
#include "ButtonContent.h"

#include "com/tessary/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "scripts/support/ScriptFactory.h"

namespace buttontest {

// The closure captures nothing, so heard is not bound to one script object, and entries from an
// earlier scene stay in it until something clears it. Each entry holds the listener's first two
// arguments as booleans.
void SpaceWatch::init() {
    addKeyStateListener("Space", rt::Dynamic(rt::makeClosure("SpaceWatch.space", 3, [](std::vector<rt::Dynamic>& args) {
                            heard.push_back({args[0].toBool(), args[1].toBool()});
                            return rt::Dynamic();
                        })));
}

namespace {

// Slot 0 is init, the one entry of the table below; another slot does nothing and yields an empty
// value. The cast is unchecked, so self must be a SpaceWatch.
rt::Dynamic invokeSpaceWatch(int slot, rt::Object* self, std::vector<rt::Dynamic>&) {
    if (slot == 0) static_cast<SpaceWatch&>(*self).init();
    return rt::Dynamic();
}
constexpr rt::MethodDecl spaceWatchMethods[] = {{"init", 0}};
// The constant exists for its initialiser, which registers the class. The name must stay equal to
// the classname written in behaviours, by which the game data refers to this script.
const bool spaceWatchRegistered = rt::ClassBuilder<SpaceWatch>("buttontest.SpaceWatch", "com.tessary.behavior.SceneScript")
                                      .constructorFunction(&scripts::support::ScriptFactory::scene<SpaceWatch>, 2)
                                      .methodTable(spaceWatchMethods, &invokeSpaceWatch)
                                      .done();

// def is pasted in as raw JSON, so a text default must bring its own quotes: "0" gives the number
// 0, while a string of two quote marks gives an empty text. An empty def leaves the key out.
std::string attr(int id, const std::string& field, const std::string& name, const std::string& type, const std::string& def = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + field + R"(", "fullname": ")" + name + R"(", "type": ")" + type + "\"" +
           (def.empty() ? "" : R"(, "defaultValue": )" + def) + "}";
}

// Behaviour ids are the type's plus 10000, sprite ids the type's plus 100000.
std::string behaviour(int type, const std::string& cls, const std::string& kind, const std::string& attributes) {
    // Ids from 6000 up belong to the scene behaviours, which have no actor type, and are kept as
    // they are: 6001 stays 6001.
    const int id = type < 6000 ? type + 10000 : type;
    return R"({"id": )" + std::to_string(id) + R"(, "name": "B)" + std::to_string(id) + R"(", "classname": "scripts.)" + cls +
           R"(", "type": ")" + kind + R"(", "attributes": [)" + attributes + "]}";
}

// Ids 11 to 14 keep clear of the low ids that the buttons give their own attributes, since both
// end up in one list.
std::string looks() {
    return attr(11, "_NormalAnimation", "Normal Animation", "animation") + ", " + attr(12, "_PressedAnimation", "Pressed Animation", "animation") +
           ", " + attr(13, "_HoverAnimation", "Hover Animation", "animation") + ", " + attr(14, "_Down", "Down", "boolean", "false");
}

std::string behaviours() {
    const std::string target = attr(2, "_ScenetoMoveto", "Scene to Move to", "scene");
    const std::string unlock = attr(1, "_UnlockNumber", "Unlock Number", "number", "0");
    std::string b;
    b += behaviour(STAGE, "Design_307_307_StageSelectButtonBehavior", "actor",
                   unlock + ", " + target + ", " + attr(3, "_LevelMusic", "Level Music", "sound") + ", " +
                       attr(4, "_UnlockNumberText", "Unlock Number Text", "text", "\"\""));
    b += ", " + behaviour(TEMPLE, "Design_305_305_TempleSelectButtonBehavior", "actor", unlock + ", " + target);
    b += ", " + behaviour(BACK, "Design_305_305_BackButtonBehavior", "actor", target);
    b += ", " + behaviour(TRIAL, "Design_616_616_TimeTrialButtonBehavior", "actor", target);
    b += ", " + behaviour(TROPHY, "Design_633_633_TrophyButtonBehavior", "actor", attr(1, "_TemleNumber", "Temple Number", "number", "1"));
    b += ", " + behaviour(SWITCH, "Design_289_289_SwitchSceneButton", "actor",
                          looks() + ", " + attr(1, "_NextScene", "Next Scene", "scene") + ", " + attr(2, "_OutTime", "Out Time", "number", "0.5") +
                              ", " + attr(3, "_InTime", "In Time", "number", "0.5") + ", " +
                              attr(4, "_TransitionStyle", "Transition Style", "text", "\"\""));
    const std::string url = looks() + ", " + attr(1, "_URL", "URL", "text", "\"\"");
    b += ", " + behaviour(URL, "Design_285_285_OpenURLButton", "actor", url);
    b += ", " + behaviour(URL_IOS, "Design_652_652_OpenURLButtoniOS", "actor", url);
    b += ", " + behaviour(URL_ANDROID, "Design_651_651_OpenURLButton2Android", "actor", url);
    b += ", " + behaviour(ONSCREEN, "Design_233_233_OnScreenButton", "actor",
                          looks() + ", " + attr(1, "_Control", "Control", "control") + ", " +
                              attr(2, "_ShowOnlyinMobileGames", "Show Only in Mobile Games", "boolean", "false") + ", " +
                              attr(3, "_AllowSlide", "Allow Slide", "boolean", "false"));
    b += ", " + behaviour(VIRTUAL, "Design_220_220_VirtualButton", "actor", attr(1, "_control", "control", "control"));
    b += ", " + behaviour(CHARTBOOST, "Design_751_751_Chartboostremoveventlisteners", "actor", "");
    b += ", " + behaviour(RECORD, "Design_735_735_RecordGameplayButtonBehavior", "actor", "");
    b += ", " + behaviour(6001, "Design_653_653_OpenURLModified", "scene",
                          attr(1, "_ButtonActorTypeList", "Button Actor Type List", "list") + ", " + attr(2, "_URLList", "URL List", "list"));
    b += ", " + behaviour(6002, "Design_750_750_StopRecordingBehavior", "scene", "");
    // Written by hand because behaviour would put "scripts." before the class name.
    b += R"(, {"id": 6000, "name": "Space Watch", "classname": "buttontest.SpaceWatch", "type": "scene"})";
    return b;
}

// The values are keyed by an attribute's full name, such as "Unlock Number", not by its field.
// Adding 10000 agrees with behaviour only for types below 6000.
std::string actorAt(int aid, int type, double x, double y, const std::string& values = "{}") {
    return R"({"aid": )" + std::to_string(aid) + R"(, "type": )" + std::to_string(type) + R"(, "layer": 0, "x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + R"(, "behaviors": [{"id": )" + std::to_string(type + 10000) + R"(, "values": )" + values + "}]}";
}

// extra is pasted right after the watcher's entry, so when it is not empty it must begin with a
// comma.
std::string scene(int id, const std::string& actors, const std::string& extra = "", int width = 320, int height = 180) {
    return R"({"id": )" + std::to_string(id) + R"(, "width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) + R"(,
      "layers": [{"id": 1, "name": "Back", "order": 1}, {"id": 0, "name": "Front", "order": 0}],
      "behaviors": [{"id": 6000})" + extra + R"(], "actors": [)" + actors + "]}";
}

std::string build() {
    std::string sprites, types;
    // A button type needs an id from STAGE to RECORD to get a sprite and a type here.
    for (int id = STAGE; id <= RECORD; ++id) {
        if (!sprites.empty()) sprites += ",\n";
        sprites += R"({"id": )" + std::to_string(100000 + id) + R"(, "name": "S)" + std::to_string(id) + R"(", "animations": [)";
        int n = 0;
        // Each sprite gets the same six animations, with ids 0 to 5 in this order. The 32 by 16
        // frame is what middleX and middleY halve, so the sizes must change together.
        for (const char* a : {"1", "2", "3", "normal", "hover", "pressed"}) {
            sprites += std::string(n ? ", " : "") + R"({"id": )" + std::to_string(n) + R"(, "name": ")" + a + R"(", "frameWidth": 32, "frameHeight": 16})";
            ++n;
        }
        sprites += "]}";
        if (!types.empty()) types += ",\n";
        types += R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(100000 + id) +
                 R"(, "behaviors": [{"id": )" + std::to_string(10000 + id) + R"(, "enabled": true}]})";
    }
    // Has no braces, so that a caller can wrap it and add more values. For the rest of build it
    // hides the function looks, which writes the attribute definitions.
    const std::string looks = R"("Normal Animation": "normal", "Pressed Animation": "pressed", "Hover Animation": "hover")";
    auto onscreen = [&](const std::string& more) { return "{" + looks + R"(, "Control": "Space")" + more + "}"; };
    std::string scenes;
    auto add = [&](const std::string& s) { scenes += (scenes.empty() ? "" : ",\n") + s; };
    for (int id : {TARGET_A, TARGET_B, TARGET_C}) add(scene(id, ""));
    add(scene(STAGE_SCENE, actorAt(1, STAGE, 100, 60, R"({"Unlock Number": 5, "Scene to Move to": 1, "Level Music": 9001})")));
    add(scene(STAGE_NO_TARGET, actorAt(1, STAGE, 100, 60, R"({"Unlock Number": 5})")));
    add(scene(STAGE_ODD_TARGET, actorAt(1, STAGE, 100, 60, R"({"Unlock Number": 5, "Scene to Move to": 99, "Level Music": 9001})")));
    add(scene(TEMPLE_SCENE, actorAt(1, TEMPLE, 100, 60, R"({"Unlock Number": 5, "Scene to Move to": 2})")));
    add(scene(BACK_SCENE, actorAt(1, BACK, 100, 60, R"({"Scene to Move to": 3})"), "", 640, 360));
    add(scene(TRIAL_SCENE, actorAt(1, TRIAL, 100, 60, R"({"Scene to Move to": 1})") + ", " + actorAt(2, TROPHY, 200, 60)));
    add(scene(SWITCH_UNSET, actorAt(1, SWITCH, 100, 60, "{" + looks + R"(, "Transition Style": "Fade"})")));
    // One scene per style, with ids running up from SWITCH_FIRST, so that many ids must stay free
    // there. The times 2 and 5 differ from each other and from the default of 0.5, so a swapped or
    // lost value shows.
    for (std::size_t i = 0; i < SWITCH_STYLES.size(); ++i)
        add(scene(SWITCH_FIRST + static_cast<int>(i),
                  actorAt(1, SWITCH, 100, 60,
                          "{" + looks + R"(, "Next Scene": 2, "Out Time": 2, "In Time": 5, "Transition Style": ")" + SWITCH_STYLES[i] + "\"}")));
    add(scene(URL_SCENE, actorAt(1, URL, 100, 60, "{" + looks + R"(, "URL": ")" + URL_ADDRESS + "\"}") + ", " +
                             actorAt(2, URL_IOS, 200, 60, "{" + looks + R"(, "URL": "https://example.org/ios"})") + ", " +
                             actorAt(3, URL_ANDROID, 200, 120, "{" + looks + R"(, "URL": "https://example.org/android"})")));
    // The longer raw string delimiter is needed because the address ends in a bracket followed by
    // a quote, which would close a plain raw string early.
    add(scene(URL_SCRIPT, actorAt(1, URL, 100, 60, "{" + looks + R"x(, "URL": "javascript:void(0)"})x")));
    add(scene(ONSCREEN_SCENE, actorAt(1, ONSCREEN, 100, 60, onscreen(""))));
    add(scene(ONSCREEN_SLIDE, actorAt(1, ONSCREEN, 100, 60, onscreen(R"(, "Allow Slide": true)"))));
    add(scene(ONSCREEN_MOBILE, actorAt(1, ONSCREEN, 100, 60, onscreen(R"(, "Show Only in Mobile Games": true)"))));
    // "Nope" is not among the keys of the config below, which has Left, Right, Up and Space.
    add(scene(ONSCREEN_UNDEFINED, actorAt(1, ONSCREEN, 100, 60, "{" + looks + R"(, "Control": "Nope"})")));
    add(scene(STUBS,
              actorAt(1, TROPHY, 10, 10) + ", " + actorAt(2, URL_IOS, 50, 10) + ", " + actorAt(3, URL_ANDROID, 90, 10) + ", " +
                  actorAt(4, VIRTUAL, 130, 10, R"({"control": "Space"})") + ", " + actorAt(5, CHARTBOOST, 170, 10) + ", " +
                  actorAt(6, RECORD, 210, 10) + ", " + actorAt(7, ONSCREEN, 250, 10, onscreen(R"(, "Show Only in Mobile Games": true)")),
              R"(, {"id": 6001}, {"id": 6002})"));

    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 1, "scaleMode": "SCALE_TO_FIT_LETTERBOX", "gameScale": 1.0,
        "physicsMode": "SIMPLE_PHYSICS",
        "keys": {"Left": ["LEFT"], "Right": ["RIGHT"], "Up": ["UP"], "Space": ["SPACE"]}},
      "attributes": {"Levels Completed List": [], "Death Counter": 0, "Hide Controls": false},
      "sounds": [{"id": 547, "name": "Click", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.1}},
                 {"id": 608, "name": "Back", "tone": {"wave": "sine", "frequency": 330, "seconds": 0.1}},
                 {"id": 9001, "name": "Level Music", "loop": true, "tone": {"wave": "sine", "frequency": 220, "seconds": 0.5}},
                 {"id": 9002, "name": "Old Music", "loop": true, "tone": {"wave": "sine", "frequency": 200, "seconds": 0.5}}],
      "behaviors": [)" + behaviours() + R"(],
      "sprites": [)" + sprites + R"(],
      "actorTypes": [)" + types + R"(],
      "scenes": [)" + scenes + "]}";
}

}  // namespace

// Built on the first call and kept until the program ends, so a change to the folder would reach
// the tests that come after.
testsupport::ContentFolder& game() {
    static testsupport::ContentFolder folder(build(), true);
    return folder;
}

// Adds half of the 32 pixel frame. With no such actor the result is -100, outside the stage, so a
// click there meets no button.
double middleX(testsupport::ScriptBench& bench, int type) {
    auto a = bench.actorOfType(type);
    return a ? testsupport::ScriptBench::view(a).x + 16 : -100;
}

double middleY(testsupport::ScriptBench& bench, int type) {
    auto a = bench.actorOfType(type);
    return a ? testsupport::ScriptBench::view(a).y + 8 : -100;
}

// The pointer rests on the button for two steps before the press, and press and release fall in
// different steps, so a script that looks once per step can see each state. The middle is read
// once, before the move.
void click(testsupport::ScriptBench& bench, int type) {
    const double x = middleX(bench, type), y = middleY(bench, type);
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    bench.mouseUp(x, y);
    bench.step();
}

}  // namespace buttontest
