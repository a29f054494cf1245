/*
 * Generates the JSON of a miniature game and registers the scene script that its stage 501 runs.
 * One helper turns a type number into an actor type, a sprite and, if wanted, a behaviour, so the
 * ids that link them always agree. The pieces gather in three strings and are spliced, together
 * with the scenes, into a single object at the end. The link between the JSON and the C++ stage is
 * the class name string "storytest.FrameStage", which has to be the same in both places.
 */
#include "StoryGame.h"

#include "com/tessary/behavior/SceneScript.h"
#include "runtime/ClassBuilder.h"
#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/support/ScriptFactory.h"

#include <initializer_list>

namespace {

// Stage 501: the frame as a story scene's init builds it, then one more.
class FrameStage : public com::tessary::behavior::SceneScript {
public:
    // The order matters: the extra actor is made after the frame, so it starts out above the masks
    // and a test can see them move past it.
    void init() override {
        scripts::story::StoryFrame::build(true);
        scripts::story::StoryVerbs::create(700, 100, 100);
    }
};

// The slot is the position in frameStageMethods, so 0 means init. Other slots do nothing, and the
// result is an empty value in either case.
rt::Dynamic invokeFrameStage(int slot, rt::Object* self, std::vector<rt::Dynamic>&) {
    if (slot == 0) static_cast<FrameStage&>(*self).init();
    return rt::Dynamic();
}
// Entries must stay in the order of the slots that invokeFrameStage tests for; a new method needs
// a line here and a branch there.
constexpr rt::MethodDecl frameStageMethods[] = {{"init", 0}};
// The value is not read again; the constant exists so that its initialiser registers the class
// during static initialisation, before a test loads scene 501.
const bool frameStageRegistered = rt::ClassBuilder<FrameStage>("storytest.FrameStage", "com.tessary.behavior.SceneScript")
                                      .constructorFunction(&scripts::support::ScriptFactory::scene<FrameStage>, 2)
                                      .methodTable(frameStageMethods, &invokeFrameStage)
                                      .done();

std::string layers() {
    return R"("layers": [{"id": 2, "name": "Back", "order": 2}, {"id": 1, "name": "Middle", "order": 1}, {"id": 0, "name": "Front", "order": 0}])";
}

}  // namespace

namespace storytest {

// With 0 heroes scene 21 has no "actors" key at all. Leaving out the prompt or the panels removes
// their types, sprites and behaviours together, so no entry points to a missing one.
std::string storyGameJson(int heroes, bool withPrompt, bool withPanels) {
    std::string types, sprites, behaviors;
    // For example add(598, 24, 16, {"1", "2"}) writes type 598, sprite 100598 with two animations
    // and behaviour 20598 of class scripts.ActorEvents_598. An unscripted type gets neither the
    // behaviour nor the reference to it.
    auto add = [&](int id, int w, int h, std::initializer_list<const char*> animations, bool scripted = true, bool pausable = true, int bodyType = 0) {
        std::string anims;
        int n = 0;
        for (const char* a : animations) {
            if (!anims.empty()) anims += ", ";
            anims += R"({"id": )" + std::to_string(n++) + R"(, "name": ")" + a + R"(", "frameWidth": )" + std::to_string(w) +
                     R"(, "frameHeight": )" + std::to_string(h) + "}";
        }
        if (!types.empty()) types += ",\n";
        types += R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) + R"(", "sprite": )" + std::to_string(100000 + id) +
                 R"(, "physicsMode": 0, "bodyType": )" + std::to_string(bodyType) + R"(, "ignoreGravity": true, "pausable": )" + (pausable ? "true" : "false") +
                 (scripted ? R"(, "behaviors": [{"id": )" + std::to_string(20000 + id) + "}]" : std::string()) + "}";
        if (!sprites.empty()) sprites += ",\n";
        sprites += R"({"id": )" + std::to_string(100000 + id) + R"(, "name": "S)" + std::to_string(id) + R"(", "animations": [)" + anims + "]}";
        if (scripted) {
            // Begins with a comma without a check, unlike types and sprites, because two fixed
            // scene behaviours always stand before it in the final list.
            behaviors += R"(, {"id": )" + std::to_string(20000 + id) + R"(, "name": "ActorEvents_)" + std::to_string(id) +
                         R"(", "classname": "scripts.ActorEvents_)" + std::to_string(id) + R"(", "type": "actor"})";
        }
    };
    // The hero moves by its speed, with no floor to stand on.
    add(603, 16, 24, {"Idle R", "Run R", "Talk", "Shock R"}, false, true, 2);
    // At 322 a bar is two wider than the stage, so placed at x -1 it reaches one past both sides.
    add(663, 322, 10, {"1"});
    add(1314, 16, 180, {"1"});
    // Not pausable, unlike the other types here.
    add(598, 24, 16, {"1", "2"}, true, false);
    if (withPrompt) add(600, 32, 16, {"1", "2"});
    add(899, 320, 180, {"1"});
    add(1008, 32, 32, {"1"});
    add(700, 16, 16, {"1"}, false);
    if (withPanels)
        for (int id : PANELS) add(id, 160, 60, {"1"});

    std::string heroList;
    for (int i = 0; i < heroes; ++i) {
        if (i) heroList += ", ";
        // The first hero gets aid 10 at x -20, the second aid 11 at x -40, so they queue up
        // outside the view.
        heroList += R"({"aid": )" + std::to_string(10 + i) + R"(, "type": 603, "x": )" + std::to_string(-20 - 20 * i) + R"(, "y": 120, "layer": 0})";
    }
    // An empty behaviour or actor string leaves the whole key out instead of writing an empty
    // list.
    auto scene = [](int id, const std::string& behavior, const std::string& actors) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": "Scene )" + std::to_string(id) + R"(", "width": 320, "height": 180, )" + layers() +
               (behavior.empty() ? std::string() : R"(, "behaviors": [{"id": )" + behavior + "}]") +
               (actors.empty() ? std::string() : R"(, "actors": [)" + actors + "]") + "}";
    };
    const std::string scenes = scene(21, "10021", heroList) + ",\n" + scene(106, "", "") + ",\n" + scene(500, "", "") + ",\n" +
                               scene(501, "10501", "");
    // Built from raw string pieces, so each variable part must supply its own commas and the fixed
    // text the brackets around it.
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 500,
        "keys": {"Esc": ["ESCAPE"], "Enter": ["ENTER"], "Space": ["SPACE"], "Left": ["LEFT"], "Right": ["RIGHT"]}},
      "attributes": {"Levels Completed List": []},
      "sounds": [{"id": 547, "name": "Click", "tone": {"wave": "sine", "frequency": 660, "seconds": 0.05}},
                 {"id": 607, "name": "Intro Music", "loop": true, "tone": {"wave": "sine", "frequency": 330, "seconds": 0.2}}],
      "behaviors": [{"id": 10021, "name": "Scene 21", "classname": "scripts.SceneEvents_21", "type": "scene"},
                    {"id": 10501, "name": "Frame Stage", "classname": "storytest.FrameStage", "type": "scene"})" +
           behaviors + R"(],
      "sprites": [)" + sprites + R"(],
      "actorTypes": [)" + types + R"(],
      "scenes": [)" + scenes + "]}";
}

}  // namespace storytest
