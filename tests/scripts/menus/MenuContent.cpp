/*
 * Writes a small game as JSON text and offers it to the menu tests together with helpers that
 * click its actors. The build step joins behaviours, sprites, actor types, scenes and sounds,
 * which refer to each other by number, so the offsets added to an id must agree wherever it is
 * used. A scene behaviour placed in most of the scenes notes Esc events and "Test" events in
 * static members. Those outlive a bench, so a test that reads them has to clear them first.
 */
#include "MenuContent.h"

#include "com/tessary/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "scripts/support/ScriptFactory.h"

#include <algorithm>
#include <iterator>

namespace menutest {

// The closure captures nothing and writes to the static list, so the entries can still be read
// after the scene is gone. The first two arguments are the pressed and released flags.
void MenuWatch::init() {
    addKeyStateListener("Esc", rt::Dynamic(rt::makeClosure("MenuWatch.esc", 3, [](std::vector<rt::Dynamic>& args) {
                            esc.push_back({args[0].toBool(), args[1].toBool()});
                            return rt::Dynamic();
                        })));
}

namespace {

// The slot is the position in the method table below, so the two must be changed together. Slot 1
// only counts, as the event has no method body of its own.
rt::Dynamic invokeMenuWatch(int slot, rt::Object* self, std::vector<rt::Dynamic>&) {
    if (slot == 0) static_cast<MenuWatch&>(*self).init();
    if (slot == 1) ++MenuWatch::tests;
    return rt::Dynamic();
}
constexpr rt::MethodDecl menuWatchMethods[] = {{"init", 0}, {"_customEvent_Test", 0}};
// Runs during static initialisation, so the class is known by name before a test loads content
// that asks for "menutest.MenuWatch".
const bool menuWatchRegistered = rt::ClassBuilder<MenuWatch>("menutest.MenuWatch", "com.tessary.behavior.SceneScript")
                                     .constructorFunction(&scripts::support::ScriptFactory::scene<MenuWatch>, 2)
                                     .methodTable(menuWatchMethods, &invokeMenuWatch)
                                     .done();

constexpr int WATCH = 30000;

// The behaviours and actors are ready-made JSON fragments pasted between the brackets, so the
// caller supplies the commas. Left empty, the actors give a valid empty list.
std::string scene(int id, const std::string& behaviours, const std::string& actors = "", int width = 320, int height = 180) {
    return R"({"id": )" + std::to_string(id) + R"(, "width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) + R"(,
      "layers": [{"id": 2, "name": "Back", "order": 2}, {"id": 1, "name": "Middle", "order": 1}, {"id": 0, "name": "Front", "order": 0}],
      "behaviors": [)" + behaviours + R"(], "actors": [)" + actors + "]}";
}

std::string actorAt(int aid, int type, double x, double y) {
    return R"({"aid": )" + std::to_string(aid) + R"(, "type": )" + std::to_string(type) + R"(, "layer": 0, "x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + "}";
}

// Refers to a scene's own behaviour by the same 20000 offset under which the build step defines
// it.
std::string sceneEvents(int id) { return R"({"id": )" + std::to_string(20000 + id) + "}"; }

// The parts are gathered in separate strings and joined at the end, since adding one scripted type
// extends the sprites, the types and the behaviours at once.
std::string build(bool withSounds) {
    std::string behaviours = R"({"id": 30000, "name": "Menu Watch", "classname": "menutest.MenuWatch", "type": "scene"})";
    for (int id : {22, 112, 88, 80, 111}) {
        behaviours += R"(, {"id": )" + std::to_string(20000 + id) + R"(, "name": "Scene )" + std::to_string(id) +
                      R"(", "classname": "scripts.SceneEvents_)" + std::to_string(id) + R"(", "type": "scene")" +
                      (id == 112 ? R"(, "attributes": [{"id": 1, "name": "_SelectionNumber", "fullname": "Selection Number", "type": "number",
                                   "defaultValue": 0}])"
                                 : "") +
                      "}";
    }
    std::string sprites, types;
    // For 561 this gives sprite 100561 and, as it is scripted, behaviour 40561 of class
    // "scripts.ActorEvents_561". A plain type gets just the sprite and the type.
    auto addType = [&](int id, bool scripted) {
        if (!sprites.empty()) sprites += ",\n";
        sprites += R"({"id": )" + std::to_string(100000 + id) + R"(, "name": "S)" + std::to_string(id) +
                   R"(", "animations": [{"id": 0, "name": "1", "frameWidth": 32, "frameHeight": 16},
                                        {"id": 1, "name": "2", "frameWidth": 32, "frameHeight": 16}]})";
        if (!types.empty()) types += ",\n";
        types += R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(100000 + id);
        if (scripted) {
            types += R"(, "behaviors": [{"id": )" + std::to_string(40000 + id) + R"(, "enabled": true}])";
            behaviours += R"(, {"id": )" + std::to_string(40000 + id) + R"(, "name": "Events )" + std::to_string(id) +
                          R"(", "classname": "scripts.ActorEvents_)" + std::to_string(id) + R"(", "type": "actor"})";
        }
        types += "}";
    };
    for (int id : SCRIPTED) addType(id, true);
    for (int id : PLAIN) addType(id, false);

    const std::string watch = R"({"id": 30000})";
    std::string scenes;
    auto add = [&](const std::string& s) { scenes += (scenes.empty() ? "" : ",\n") + s; };
    // Bare scenes holding only the watch. They give the switches somewhere to arrive, and 2 is
    // also the scene the game starts in.
    for (int id : {2, 20, 21, 95, 96, 105}) add(scene(id, watch));
    add(scene(22, sceneEvents(22), actorAt(1, 565, 100, 80)));
    add(scene(BARE_RETURN_PAGE, sceneEvents(22)));
    add(scene(112, sceneEvents(112)));
    add(scene(ODD_ERASE_SCREEN, R"({"id": 20112, "values": {"Selection Number": 7}})"));
    for (int id : {88, 80, 111}) add(scene(id, sceneEvents(id), "", 640, 360));
    for (int id : SCRIPTED) add(scene(labOf(id), watch, actorAt(1, id, 100, 60)));
    for (int id : PLAIN) add(scene(labOf(id), watch, actorAt(1, id, 100, 60)));
    // 1321 is placed at (10, 10), away from where it should end up, so a test can tell that it
    // moved.
    add(scene(TRIAL_MENU, watch, actorAt(1, 1128, 100, 150) + ", " + actorAt(2, 1128, 200, 150) + ", " + actorAt(3, 1321, 10, 10)));

    std::string sounds;
    for (int id : {547, 548, 525, 608, 607, 1121, 1168}) {
        // Leaving on the first round keeps the sound list empty, while the scripts still ask for
        // the same ids.
        if (!withSounds) break;
        sounds += (sounds.empty() ? "" : ", ") + std::string(R"({"id": )") + std::to_string(id) + R"(, "name": "Sound )" + std::to_string(id) +
                  R"(", "tone": {"wave": "sine", "frequency": 440, "seconds": 0.1}})";
    }
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 2, "scaleMode": "SCALE_TO_FIT_LETTERBOX", "gameScale": 1.0,
        "physicsMode": "SIMPLE_PHYSICS",
        "keys": {"Left": ["LEFT"], "Right": ["RIGHT"], "Space": ["SPACE"], "Enter": ["ENTER"], "Esc": ["ESCAPE"]}},
      "attributes": {"Levels Completed List": [], "Hide Controls": false},
      "sounds": [)" + sounds + R"(],
      "behaviors": [)" + behaviours + R"(],
      "sprites": [)" + sprites + R"(],
      "actorTypes": [)" + types + R"(],
      "scenes": [)" + scenes + "]}";
}

}  // namespace

// Built on the first call and shared from then on, so the content is written once however many
// benches use it.
testsupport::ContentFolder& game() {
    static testsupport::ContentFolder folder(build(true), true);
    return folder;
}

testsupport::ContentFolder& soundlessGame() {
    static testsupport::ContentFolder folder(build(false), true);
    return folder;
}

// Half of the 32 pixel width is added to the left edge. A missing actor gives -100, which is off
// the screen, so a click there hits nothing.
double middleX(testsupport::ScriptBench& bench, int type) {
    auto a = bench.actorOfType(type);
    return a ? testsupport::ScriptBench::view(a).x + 16 : -100;
}

double middleY(testsupport::ScriptBench& bench, int type) {
    auto a = bench.actorOfType(type);
    return a ? testsupport::ScriptBench::view(a).y + 8 : -100;
}

// The place is read once, before the pointer moves. Two steps follow the move because the pointer
// is noticed a step late, and the press and the release get a step each, four in all.
void click(testsupport::ScriptBench& bench, int type) {
    const double x = middleX(bench, type), y = middleY(bench, type);
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    bench.mouseUp(x, y);
    bench.step();
}

}  // namespace menutest
