/*
 * Writes the JSON text of a small game and hands it out as content folders with static lifetime.
 * One function assembles the text in order: behaviour definitions, sprites, actor types, scenes.
 * These parts refer to one another by number, so an id changed in one place has to change in the
 * others. The text also names a scene behaviour class by string, and that class is defined here
 * and registered during static initialisation. Callers get the full game or one lacking a chosen
 * actor type, built on the first request and reused afterwards.
 */
#include "scripts/motion/MotionGame.h"

#include "com/tessary/behavior/SceneScript.h"
#include "runtime/ClassBuilder.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace motiontest {

namespace {

// The scene behaviour the path and orbit drawings read; the game has none
// of its own.
class GameDebugger : public com::tessary::behavior::SceneScript {
public:
    // Both arguments are ignored; they are there because the registration below declares a
    // constructor taking an int and a Dynamic.
    GameDebugger(int, const rt::Dynamic&) {}
    // The starting values differ from those the content gives (true, 16711680, 3), so a drawing in
    // that colour and width shows that the content's values reached the fields.
    bool _Enabled = false;
    int _CustomColor = 0;
    double _StrokeThickness = 0;
};

// The constant exists for the side effect of its initialiser, which registers the class before the
// tests run. The class name must match the "classname" in the Game Debugger definition below, and
// the field names must match its attribute names, since they meet only as strings.
const bool registered = rt::ClassBuilder<GameDebugger>("test.motion.GameDebugger", "com.tessary.behavior.SceneScript")
                            .constructor<int, rt::Dynamic>()
                            .field<&GameDebugger::_Enabled>("_Enabled")
                            .field<&GameDebugger::_CustomColor>("_CustomColor")
                            .field<&GameDebugger::_StrokeThickness>("_StrokeThickness")
                            .done();

// These ids are written twice, in a behaviour's definition and in its attachments, and that is
// what ties the two together. Counting starts at 1, so B_WRAP is 3 and B_DEBUGGER is 8.
enum { B_PATH = 1, B_ORBIT, B_WRAP, B_EXPLODE, B_FADE, B_SIMULATE, B_LEAVE, B_DEBUGGER };

// The values must already be a JSON object, as they are pasted in unchanged. Its keys are the
// attributes' display names ("Jump to Start"), not the field names ("_JumptoStart"). With the
// default, attachment(B_WRAP) gives {"id": 3, "enabled": true, "values": {}}.
std::string attachment(int id, const std::string& values = "{}") {
    return R"({"id": )" + std::to_string(id) + R"(, "enabled": true, "values": )" + values + "}";
}

// One attribute of a behaviour definition. The field name goes out as "name" and the display name
// as "fullname". The value is written without quotes around it, so a string default would need to
// bring its own.
struct Attr {
    const char* field;
    const char* display;
    const char* type;
    const char* value;  // JSON
};

// The strings go into the JSON unescaped, so none may hold a quote or a backslash. An empty
// attribute list is fine and gives "attributes": [], as for Die On Leaving Screen.
std::string behaviour(int id, const char* name, const char* cls, const char* kind, const std::vector<Attr>& attrs) {
    std::ostringstream o;
    o << R"({"id": )" << id << R"(, "name": ")" << name << R"(", "classname": ")" << cls << R"(", "type": ")" << kind
      << R"(", "attributes": [)";
    // Serves both as the attribute's id, counted from 1 in list order, and as the test for whether
    // a comma is due.
    int n = 1;
    for (const Attr& a : attrs) {
        o << (n == 1 ? "" : ", ") << R"({"id": )" << n << R"(, "name": ")" << a.field << R"(", "fullname": ")" << a.display
          << R"(", "type": ")" << a.type << R"(", "defaultValue": )" << a.value << "}";
        ++n;
    }
    o << "]}";
    return o.str();
}

// The type whose id is missingType is left out of "actorTypes"; 0 matches none of them and so
// gives the whole game. References to the dropped type stay: without 497 the crate still names it
// as its fragment, and a scene that places a dropped type still lists that actor.
std::string description(int missingType) {
    std::ostringstream o;
    // The behaviours are joined by hand, so a new one needs its own ",\n    " in front of it or
    // the JSON breaks.
    o << R"({
  "config": {"stageWidth": 1136, "stageHeight": 640},
  "groups": [{"id": 6, "name": "Effects"}],
  "behaviors": [
    )" << behaviour(B_PATH, FOLLOW_PATH, "scripts.Design_475_475_FollowPath", "actor",
                    {{"_Coordinates", "Coordinates", "list", "[]"},
                     {"_X", "X", "number", "0"},
                     {"_Y", "Y", "number", "0"},
                     {"_XY", "XY", "list", "[]"},
                     {"_PreviousX", "Previous X", "number", "0"},
                     {"_PreviousY", "Previous Y", "number", "0"},
                     {"_First", "First", "boolean", "false"},
                     {"_Loop", "Loop", "boolean", "true"},
                     {"_FirstX", "First X", "number", "0"},
                     {"_FirstY", "First Y", "number", "0"},
                     {"_DistanceX", "Distance X", "number", "0"},
                     {"_DistanceY", "Distance Y", "number", "0"},
                     {"_Distance", "Distance", "number", "0"},
                     {"_Direction", "Direction", "number", "0"},
                     {"_DefaultSpeed", "Default Speed", "number", "10"},
                     {"_CurrentNode", "Current Node", "number", "0"},
                     {"_CurrentSpeed", "Current Speed", "number", "0"},
                     {"_JumptoStart", "Jump to Start", "boolean", "true"}})
      << ",\n    "
      << behaviour(B_ORBIT, ROTATE, "scripts.Design_361_361_RotateAroundActor", "actor",
                   {{"_DistanceX", "Distance X", "number", "0"},
                    {"_DistanceY", "Distance Y", "number", "0"},
                    {"_Direction", "Direction", "number", "0"},
                    {"_Distance", "Distance", "number", "0"},
                    {"_Speed", "Speed", "number", "10"},
                    {"_Facing", "Facing", "number", "0"},
                    {"_PointAway", "Point Away", "boolean", "true"},
                    {"_OriginActor", "Origin Actor", "actor", "null"},
                    {"_StepSeconds", "Step Seconds", "number", "0"},
                    {"_NewDistance", "New Distance", "number", "0"},
                    {"_DistanceThreshold", "Distance Threshold", "number", "10"},
                    {"_FixedRadius", "Fixed Radius", "boolean", "true"}})
      << ",\n    "
      << behaviour(B_WRAP, WRAP_AROUND, "scripts.Design_533_533_WrapAroundScene", "actor",
                   {{"_WrapX", "Wrap X", "number", "16"}, {"_WrapY", "Wrap Y", "number", "16"}})
      << ",\n    "
      << behaviour(B_EXPLODE, EXPLODE, "scripts.Design_230_230_ExplodeOnDeath", "actor",
                   {{"_MaximumSpeed", "Maximum Speed", "number", "10"},
                    {"_FragmentActorType", "Fragment Actor Type", "actortype", "-1"},
                    {"_NumberofFragments", "Number of Fragments", "number", "5"},
                    {"_MaximumTurningSpeed", "Maximum Turning Speed", "number", "360"},
                    {"_MinimumSpeed", "Minimum Speed", "number", "5"},
                    {"_Offset", "Offset", "number", "0"},
                    {"_Direction", "Direction", "number", "0"},
                    {"_ExplosionActorType", "Explosion Actor Type", "actortype", "-1"}})
      << ",\n    "
      << behaviour(B_FADE, FADE, "scripts.Design_225_225_FadeAfterTime", "actor",
                   {{"_FadeTime", "Fade Time", "number", "1"},
                    {"_TimetoFadeAfter", "Time to Fade After", "number", "1"},
                    {"_Fading", "Fading", "boolean", "false"},
                    {"_KillAfterFade", "Kill After Fade", "boolean", "true"}})
      << ",\n    "
      << behaviour(B_SIMULATE, "Always Simulate", "scripts.Design_123_123_AlwaysSimulate", "actor",
                   {{"_ContinuousCollision", "Continuous Collision?", "boolean", "false"}})
      << ",\n    " << behaviour(B_LEAVE, "Die On Leaving Screen", "scripts.Design_228_228_DieOnLeavingScreen", "actor", {})
      << ",\n    "
      << behaviour(B_DEBUGGER, "Game Debugger", "test.motion.GameDebugger", "scene",
                   {{"_Enabled", "Enabled", "boolean", "true"},
                    {"_CustomColor", "Custom Color", "number", "16711680"},
                    {"_StrokeThickness", "Stroke Thickness", "number", "3"}})
      << R"(],
  "sprites": [
    {"id": 1, "name": "Small", "animations": [{"id": 0, "name": "Idle", "frameWidth": 16, "frameHeight": 16}]},
    {"id": 2, "name": "Square", "animations": [{"id": 0, "name": "Idle", "frameWidth": 32, "frameHeight": 32}]},
    {"id": 3, "name": "Piece", "animations": [{"id": 0, "name": "Idle", "frameWidth": 8, "frameHeight": 8}]},
    {"id": 4, "name": "Flash", "animations": [{"id": 0, "name": "Idle", "frameWidth": 40, "frameHeight": 30}]}],
  "actorTypes": [)";
    // The behaviours text is the inside of a JSON array: empty for none, or attachments that would
    // need commas between them if there were several.
    struct Type {
        int id;
        int sprite;
        std::string behaviours;
        // Written inverted as "fixedRotation". The orbiter needs it true because its script sets
        // its angle.
        bool turns = false;
    };
    // The ids inside the raw strings are plain numbers that the compiler can't check against the
    // constants: 497 and 958 must stay equal to PIECE and FLASH. "Origin Actor": 1 is not a type
    // but the "aid" of an actor placed in the scene.
    const std::vector<Type> types = {
        {FOLLOWER, 1, attachment(B_PATH, R"({"Jump to Start": false})")},
        {THREE_NODE_FOLLOWER, 1, attachment(B_PATH, R"({"Coordinates": ["200,100", "400,100,25", "400,250"], "Default Speed": 10, "Loop": true})")},
        {ORIGIN, 1, ""},
        {ORBITER, 1, attachment(B_ORBIT, R"({"Speed": 90, "Origin Actor": 1, "Facing": 30})"), true},
        {WRAPPER, 2, attachment(B_WRAP)},
        {CRATE, 1, attachment(B_EXPLODE, R"({"Fragment Actor Type": 497, "Number of Fragments": 5, "Explosion Actor Type": 958})")},
        {PIECE, 3, "", true},
        {FLASH, 4, ""},
        {FADE_AT_ONCE, 1, attachment(B_FADE, R"({"Time to Fade After": 0, "Fade Time": 0.2})")},
        {FADE_ON_REQUEST, 1, attachment(B_FADE, R"({"Time to Fade After": -1, "Fade Time": 0.2})")},
        {SIMULATED, 1, attachment(B_SIMULATE)},
        {SIMULATED_BULLET, 1, attachment(B_SIMULATE, R"({"Continuous Collision?": true})")},
        {PLAIN, 1, ""},
        {LEAVER, 1, attachment(B_LEAVE)},
    };
    bool first = true;
    for (const Type& t : types) {
        // Skipping before the separator is written keeps the commas right even when the first type
        // is the one left out.
        if (t.id == missingType) continue;
        // Group 6 is the one group declared at the top, and the sprite number must be one of the
        // four sprite ids above.
        o << (first ? "\n    " : ",\n    ") << R"({"id": )" << t.id << R"(, "name": "Type )" << t.id << R"(", "sprite": )" << t.sprite
          << R"(, "groupID": 6, "bodyType": 2, "ignoreGravity": true, "fixedRotation": )" << (t.turns ? "false" : "true")
          << R"(, "behaviors": [)" << t.behaviours << "]}";
        first = false;
    }
    struct Placement {
        int type;
        double x, y;
    };
    struct Scene {
        int id;
        int width, height;
        bool debugger;
        // The order matters, because an actor's "aid" is its position in this list counted from 1.
        // In the orbit scene the origin must stay first, since the orbiter's attachment names
        // actor 1. Placed at x 92 and 142, the two have centres at 100 and 150, which gives the 50
        // px radius the tests expect.
        std::vector<Placement> actors;
    };
    // Placements at their top-left corner; the 16 px actors' centres are 8 px
    // on. The screen is 1136 by 640 pixels.
    const std::vector<Scene> scenes = {
        {PATH, 2000, 2000, true, {{FOLLOWER, -8, 42}}},
        {THREE_NODES, 2000, 2000, false, {{THREE_NODE_FOLLOWER, 20, 20}}},
        {ORBIT, 2000, 2000, true, {{ORIGIN, 92, 92}, {ORBITER, 142, 92}}},
        {WRAP, 640, 360, false, {{WRAPPER, 300, 100}}},
        {UTILITIES, 2000, 400, false,
         {{CRATE, 100, 80}, {FADE_AT_ONCE, 140, 80}, {FADE_ON_REQUEST, 160, 80}, {SIMULATED, 1500, 80}, {SIMULATED_BULLET, 1500, 120},
          {PLAIN, 1500, 160}, {LEAVER, 1000, 80}, {LEAVER, 1600, 300}}},
    };
    o << R"(],
  "scenes": [)";
    // Reset because the type loop above has left it false; otherwise the scene list would open
    // with a comma.
    first = true;
    for (const Scene& s : scenes) {
        // A scene without the debugger gets an empty "behaviors" array. The actors below all go on
        // layer 1, so that id has to remain among the layers written here.
        o << (first ? "\n    " : ",\n    ") << R"({"id": )" << s.id << R"(, "name": "Scene )" << s.id << R"(", "width": )" << s.width
          << R"(, "height": )" << s.height << R"(, "layers": [{"id": 0, "name": "Back", "order": 1}, {"id": 1, "name": "Front", "order": 0}], )"
          << R"("behaviors": [)" << (s.debugger ? attachment(B_DEBUGGER, R"({"Enabled": true, "Custom Color": 16711680, "Stroke Thickness": 3})") : "") << R"(], "actors": [)";
        // Counting restarts in every scene, so an "aid" is unique only within its own scene.
        int aid = 1;
        for (const Placement& a : s.actors) {
            // The stream writes doubles with its default six significant digits, which is enough
            // for these whole-pixel positions: -8 comes out as "-8".
            o << (aid == 1 ? "" : ", ") << R"({"aid": )" << aid << R"(, "type": )" << a.type << R"(, "layer": 1, "x": )" << a.x << R"(, "y": )"
              << a.y << "}";
            ++aid;
        }
        o << "]}";
        first = false;
    }
    o << "]\n}";
    return o.str();
}

}  // namespace

testsupport::ContentFolder& motionGame() {
    // A function-local static is built on the first call, and later callers share the same folder
    // by reference, so a change one test made to it would be seen by the next.
    static testsupport::ContentFolder game(description(0), true);
    return game;
}

testsupport::ContentFolder& motionGameWithout(int typeID) {
    static std::map<int, std::unique_ptr<testsupport::ContentFolder>> games;
    // Indexing inserts a null pointer for a type not asked for before, which the next line fills.
    // As the map holds pointers, folders handed out earlier keep their address when more are
    // added.
    auto& slot = games[typeID];
    if (!slot) slot = std::make_unique<testsupport::ContentFolder>(description(typeID), false);
    return *slot;
}

}  // namespace motiontest
