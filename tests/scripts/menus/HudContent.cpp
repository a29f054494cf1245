/*
 * Composes a complete small game as JSON text and drives it with simulated mouse and key input.
 * The text is put together from the id lists, giving each scripted type its own behaviour and two
 * scenes, one with the music behaviour and one without. It is built on the first request and the
 * resulting folder is shared by later callers. The scene watcher is registered during static
 * initialisation, so its class name is known before a scene asks for it. The input helpers look up
 * an actor's current place first and then step the bench between the parts of a click or key
 * press.
 */
#include "HudContent.h"

#include "runtime/ClassBuilder.h"
#include "scripts/support/ScriptFactory.h"

#include <SDL2/SDL_keycode.h>

namespace hudtest {

namespace {

// The slot is the position in hudWatchMethods below, so reordering that table means changing these
// tests with it. The start count is static and carries on from scene to scene unless something
// resets it.
rt::Dynamic invokeHudWatch(int slot, rt::Object* self, std::vector<rt::Dynamic>&) {
    if (slot == 0) static_cast<HudWatch&>(*self).init();
    if (slot == 1) ++HudWatch::starts;
    return rt::Dynamic();
}
constexpr rt::MethodDecl hudWatchMethods[] = {{"init", 0}, {"_customEvent_Start", 0}};
// Initialising this constant performs the registration. The name must equal the "classname" in the
// game text exactly.
const bool hudWatchRegistered = rt::ClassBuilder<HudWatch>("hudtest.HudWatch", "com.tessary.behavior.SceneScript")
                                    .constructorFunction(&scripts::support::ScriptFactory::scene<HudWatch>, 2)
                                    .methodTable(hudWatchMethods, &invokeHudWatch)
                                    .done();

// Behaviours and actors are passed as comma-separated JSON objects without the brackets; an empty
// string gives an empty array.
std::string scene(int id, const std::string& behaviours, const std::string& actors = "", int width = 320, int height = 180) {
    return R"({"id": )" + std::to_string(id) + R"(, "width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "layers": [{"id": 2, "name": "Back", "order": 2}, {"id": 1, "name": "Middle", "order": 1}, {"id": 0, "name": "Front", "order": 0}],
      "behaviors": [)" + behaviours + R"(], "actors": [)" + actors + "]}";
}

// The coordinates are written with six decimals, 100 as 100.000000, which JSON accepts.
std::string actorAt(int aid, int type, double x, double y) {
    return R"({"aid": )" + std::to_string(aid) + R"(, "type": )" + std::to_string(type) + R"(, "layer": 0, "x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + "}";
}

std::string build() {
    // This list starts with three entries, so a type's behaviour can be appended with a leading
    // comma, whereas types and scenes begin empty and have to check first.
    std::string behaviours = R"({"id": 30000, "name": "Hud Watch", "classname": "hudtest.HudWatch", "type": "scene"},
        {"id": 265, "name": "Music Behavior", "classname": "scripts.Design_265_265_MusicBehavior", "type": "scene"},
        {"id": 650, "name": "Scene Functions Behavior", "classname": "scripts.Design_650_650_SceneFunctionsBehavior", "type": "scene",
         "attributes": [
           {"id": 1, "name": "_LevelNumber", "fullname": "Level Number", "type": "number", "defaultValue": 0},
           {"id": 4, "name": "_LevelNumberText", "fullname": "Level Number Text", "type": "text", "defaultValue": ""}]})";
    std::string types;
    // A scripted id such as 620 gets behaviour 40620, named "Events 620", of class
    // scripts.ActorEvents_620. A plain one is an actor without behaviours. Type 1012 takes the 100
    // wide sprite, the others the 32 wide looks.
    auto addType = [&](int id, bool scripted) {
        if (!types.empty()) types += ",\n";
        types += R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + (id == 1012 ? "2" : "1");
        if (scripted) {
            types += R"(, "behaviors": [{"id": )" + std::to_string(40000 + id) + R"(, "enabled": true}])";
            behaviours += R"(, {"id": )" + std::to_string(40000 + id) + R"(, "name": "Events )" + std::to_string(id) +
                          R"(", "classname": "scripts.ActorEvents_)" + std::to_string(id) + R"(", "type": "actor"})";
        }
        types += "}";
    };
    for (int id : TYPES) addType(id, true);
    for (int id : PLAIN) addType(id, false);

    const std::string watch = R"({"id": 30000})", music = R"({"id": 265})";
    std::string scenes;
    auto add = [&](const std::string& s) { scenes += (scenes.empty() ? "" : ",\n") + s; };
    // The values are keyed by the attributes' "fullname", not by their "name", and replace the
    // defaults 0 and "" with level 15.
    add(scene(LEVEL, R"({"id": 650, "values": {"Level Number": 15, "Level Number Text": "15"}}, )" + music + ", " + watch, "", 640, 360));
    add(scene(NO_FUNCTIONS, watch, actorAt(1, 620, 100, 60)));
    add(scene(WIDE, watch, "", 1280, 180));
    add(scene(BACKDROP_FIRST, watch, actorAt(1, 1126, 0, 0) + ", " + actorAt(2, 1085, 50, 0)));
    for (int id : {20, 23, 30, 46, 62, 80, 81, 82, 83, 84, 85, 96, 104}) add(scene(id, watch));
    for (int id : TYPES) {
        add(scene(labOf(id), music + ", " + watch, actorAt(1, id, 100, 60)));
        add(scene(bareLabOf(id), watch, actorAt(1, id, 100, 60)));
    }

    std::string sounds;
    for (int id : {547, 597, 608, 1121}) {
        sounds += (sounds.empty() ? "" : ", ") + std::string(R"({"id": )") + std::to_string(id) + R"(, "name": "Sound )" + std::to_string(id) +
                  R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.1}})";
    }
    std::string looks;
    for (int i = 1; i <= 4; ++i) {
        // Animation ids start at 0 and names at 1, so the look called "4" has id 3.
        looks += std::string(i > 1 ? ", " : "") + R"({"id": )" + std::to_string(i - 1) + R"(, "name": ")" + std::to_string(i) +
                 R"(", "frameWidth": 32, "frameHeight": 16})";
    }
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 20, "scaleMode": "SCALE_TO_FIT_LETTERBOX", "gameScale": 1.0,
        "physicsMode": "SIMPLE_PHYSICS",
        "keys": {"Left": ["LEFT"], "Right": ["RIGHT"], "Up": ["UP"], "Down": ["DOWN"], "Space": ["SPACE"], "Enter": ["ENTER"],
                 "Esc": ["ESCAPE"], "Fullscreen": ["F"], "Mute": ["M"], "Mute2": ["N"]}},
      "attributes": {"Levels Completed List": [], "Time Trial Mode": 0, "Ad Counter": 0, "Hide Controls": false,
                     "Mute Music": false, "Mute Sounds": false, "Fullscreen": false},
      "sounds": [)" + sounds + R"(],
      "behaviors": [)" + behaviours + R"(],
      "sprites": [{"id": 1, "name": "Looks", "animations": [)" + looks + R"(]},
                  {"id": 2, "name": "Banner", "animations": [{"id": 0, "name": "1", "frameWidth": 100, "frameHeight": 16}]}],
      "actorTypes": [)" + types + R"(],
      "scenes": [)" + scenes + "]}";
}

}  // namespace

testsupport::ContentFolder& game() {
    // Made on the first call and kept until the process ends, so benches can hold its address.
    static testsupport::ContentFolder folder(build(), true);
    return folder;
}

double middleX(testsupport::ScriptBench& bench, int type) {
    auto a = bench.actorOfType(type);
    // Half of the 32 wide look: an actor at x 100 gives 116. Without an actor the result is -100,
    // which puts a click outside the stage.
    return a ? testsupport::ScriptBench::view(a).x + 16 : -100;
}

double middleY(testsupport::ScriptBench& bench, int type) {
    auto a = bench.actorOfType(type);
    return a ? testsupport::ScriptBench::view(a).y + 8 : -100;
}

void click(testsupport::ScriptBench& bench, int type) {
    const double x = middleX(bench, type), y = middleY(bench, type);
    bench.moveMouse(x, y);
    // The extra step lets the actor notice the pointer before the press arrives.
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    bench.mouseUp(x, y);
    bench.step();
}

// Presses and releases the key bound to the control, with a step after each so both changes are
// seen. A control that is not in the table does nothing.
void tap(testsupport::ScriptBench& bench, const std::string& control) {
    const struct {
        const char* control;
        int sym;
    } keys[] = {{"Left", SDLK_LEFT}, {"Right", SDLK_RIGHT}, {"Enter", SDLK_RETURN}, {"Esc", SDLK_ESCAPE}, {"Mute", SDLK_m}};
    for (const auto& k : keys) {
        if (control != k.control) continue;
        bench.keyDown(k.sym);
        bench.step();
        bench.keyUp(k.sym);
        bench.step();
    }
}

}  // namespace hudtest
