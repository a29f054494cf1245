/*
 * Feeds JSON texts to Config::loadFromString, and files to Config::load, and checks the resulting
 * static settings, the traces and the reactions to a changed setting. A first load reports no
 * changes; a later one compares with the data kept from before, traces changed values and calls
 * the matching hooks, unless the second argument is false. The fixture clears the static state
 * before and after each test, and its recorded hooks only write their names into calls, so that
 * the order of reactions can be compared.
 */
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/Scale.h"

#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/Reproducers.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace config_test {

namespace {

using com::tessary::Config;
using com::tessary::graphics::Scale;

// A null data makes the next load a first load again, which traces no changes. The hooks are
// dropped because those of recordHooks capture the fixture, and Engine::DEBUG_DRAW is reset
// because a reload sets it too. A new static setting has to be added here, or its value carries
// over into later tests.
void clearConfig() {
    Config::data = nullptr;
    Config::hooks = Config::ReloadHooks{};
    Config::landscape = Config::autorotate = false;
    Config::scaleMode = Config::stageWidth = Config::stageHeight = Config::initSceneID = Config::physicsMode = 0;
    Config::gameScale = 0.0;
    Config::antialias = Config::pixelsnap = Config::autoscaleImages = Config::startInFullScreen = Config::disposeImages = false;
    Config::adPositionBottom = Config::testAds = Config::releaseMode = Config::showConsole = Config::debugDraw = false;
    Config::disableBackButton = Config::useGciLogging = false;
    Config::keys = nullptr;
    Config::scales = nullptr;
    Config::toolsetInterfaceHost = Config::toolsetInterfacePort = Config::buildConfig = rt::Dynamic();
    com::tessary::Engine::DEBUG_DRAW = false;
}

// A complete, valid screen so that the fallback traces stay out of the way.
const std::string kScreen = R"("stageWidth": 320, "stageHeight": 240, "gameScale": 2)";

// Puts the valid screen in front of the given fields; an empty text gives just the screen, without
// a trailing comma. A key given again in the fields wins over the screen's, which the reload case
// that turns stageWidth from 320 into 640 relies on.
std::string config(const std::string& fields) {
    return "{" + kScreen + (fields.empty() ? "" : ", " + fields) + "}";
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { clearConfig(); }
    void TearDown() override { clearConfig(); }

    // Records which reload reactions ran, in order.
    void recordHooks() {
        // Hooks with an argument record it as on or off, so a case can tell setupTracing off from
        // setupTracing on. Call this after clearConfig, which removes the hooks.
        Config::hooks.clearDebugDrawing = [this] { calls.push_back("clearDebugDrawing"); };
        Config::hooks.loadInputConfig = [this] { calls.push_back("loadInputConfig"); };
        Config::hooks.setupTracing = [this](bool on) { calls.push_back(std::string("setupTracing ") + (on ? "on" : "off")); };
        Config::hooks.setStatsVisible = [this](bool on) { calls.push_back(std::string("setStatsVisible ") + (on ? "on" : "off")); };
        Config::hooks.reloadGame = [this] { calls.push_back("reloadGame"); };
        Config::hooks.applyAutoscale = [this](bool on) { calls.push_back(std::string("applyAutoscale ") + (on ? "on" : "off")); };
        Config::hooks.reloadScreen = [this] { calls.push_back("reloadScreen"); };
    }

    std::vector<std::string> calls;
};

TEST_F(ConfigTest, BuildFlagSectionsApplyOnlyForFlagsThisBuildHas) {
    rt::TraceCapture quiet;  // these files give no stage height
    // The cases below rest on these three: desktop and linux sections apply in this build, and a
    // mobile one does not.
    EXPECT_TRUE(Config::defines->exists("desktop"));
    EXPECT_TRUE(Config::defines->exists("linux"));
    EXPECT_FALSE(Config::defines->exists("mobile"));

    struct Case {
        const char* json;
        int width;
    } cases[] = {
        {R"({"stageWidth": 480, "config-desktop": {"stageWidth": 960}})", 960},
        {R"({"stageWidth": 480, "config-mobile": {"stageWidth": 960}})", 480},
        // The later visit wins, in file order.
        {R"({"config-desktop": {"stageWidth": 960}, "stageWidth": 480})", 480},
        {R"({"config-linux": {"stageWidth": 700}, "config-desktop": {"stageWidth": 960}})", 960},
        // Sections nest; a section of a missing flag hides what it holds.
        {R"({"stageWidth": 480, "config-desktop": {"config-linux": {"stageWidth": 1024}}})", 1024},
        {R"({"stageWidth": 480, "config-desktop": {"config-ios": {"stageWidth": 1024}}})", 480},
        // A section that is not an object contributes nothing.
        {R"({"stageWidth": 480, "config-desktop": 960})", 480},
        {R"({"stageWidth": 480, "config-": {"stageWidth": 960}})", 480},
    };
    for (const auto& c : cases) {
        // The false keeps each case from being treated as a reload of the one before it.
        Config::loadFromString(c.json, false);
        EXPECT_EQ(Config::stageWidth, c.width) << c.json;
        EXPECT_FALSE(Config::data->hasField("config-desktop")) << "section keys are not settings";
    }
}

TEST_F(ConfigTest, SettingsConvertLikeTheirKind) {
    // Numbers turn into booleans through a whole number: 2 and -1 are true, while 0.7 becomes 0
    // and so false. As an int setting, 3.9 is cut to 3. The scales mix two known names, an unknown
    // one and a number, and the last two give 1x.
    Config::loadFromString(config(R"(
        "landscape": 2, "autorotate": 0.7, "antialias": "true", "pixelsnap": true,
        "initSceneID": 3.9, "physicsMode": "SIMPLE_PHYSICS", "scaleMode": "SCALE_TO_FIT_LETTERBOX",
        "releaseMode": -1, "startInFullScreen": null,
        "toolsetInterfaceHost": 8080, "toolsetInterfacePort": [1, 2], "buildConfig": {"a": 1},
        "keys": {"left": ["A", "Left"], "jump": ["Space"]},
        "scales": ["2x", "1x", "5x", 2])"),
                           false);
    EXPECT_TRUE(Config::landscape);
    EXPECT_FALSE(Config::autorotate) << "a float is truncated before the test";
    EXPECT_FALSE(Config::antialias) << "text is no boolean";
    EXPECT_TRUE(Config::pixelsnap);
    EXPECT_TRUE(Config::releaseMode);
    EXPECT_FALSE(Config::startInFullScreen);
    EXPECT_EQ(Config::initSceneID, 3);
    EXPECT_EQ(Config::physicsMode, 1);
    EXPECT_EQ(Config::scaleMode, 3);
    EXPECT_EQ(Config::stageWidth, 320);
    EXPECT_DOUBLE_EQ(Config::gameScale, 2.0);
    EXPECT_EQ(Config::toolsetInterfaceHost.kind(), rt::Dynamic::Kind::String);
    EXPECT_EQ(Config::toolsetInterfaceHost.stringValue(), "8080");
    EXPECT_TRUE(Config::toolsetInterfacePort.isArray()) << "kept unconverted";
    EXPECT_EQ(Config::buildConfig.kind(), rt::Dynamic::Kind::Record);

    ASSERT_NE(Config::keys, nullptr);
    EXPECT_EQ(Config::keys->size(), 2);
    EXPECT_EQ(Config::keys->get("left").toString(), "[A,Left]");
    EXPECT_EQ(Config::keys->get("left").asArray(), Config::data->field("keys").as<rt::Record>()->field("left").asArray())
        << "the lists themselves, unchanged";

    ASSERT_NE(Config::scales, nullptr);
    ASSERT_EQ(Config::scales->length(), 4);
    EXPECT_EQ(Config::scales->get(0).as<Scale>(), Scale::_2X);
    EXPECT_EQ(Config::scales->get(1).as<Scale>(), Scale::_1X);
    EXPECT_EQ(Config::scales->get(2).as<Scale>(), Scale::_1X) << "unknown names give 1x";
    EXPECT_EQ(Config::scales->get(3).as<Scale>(), Scale::_1X);
    EXPECT_EQ(Config::scales->toString(), "[2x,1x,1x,1x]");

    // Missing keys and unknown names.
    Config::loadFromString(config(R"("physicsMode": "simple", "scaleMode": "fullscreen")"), false);
    // The second text leaves out the earlier extras, so keys, scales and landscape fall back to
    // null or false instead of keeping their old values.
    EXPECT_EQ(Config::physicsMode, 0);
    EXPECT_EQ(Config::scaleMode, 0) << "names are case-sensitive";
    EXPECT_EQ(Config::keys, nullptr);
    EXPECT_EQ(Config::scales, nullptr);
    EXPECT_TRUE(Config::toolsetInterfaceHost.isNull());
    EXPECT_FALSE(Config::landscape);
}

TEST_F(ConfigTest, NoUsableScreenSizeFallsBackAndSaysSo) {
    rt::TraceCapture traces;
    // Three unusable values in one text: a width of 0, no height and a negative scale. Each falls
    // back to its default and traces one line.
    Config::loadFromString(R"({"stageWidth": 0, "gameScale": -1})", false);
    EXPECT_EQ(Config::stageWidth, 1136);
    EXPECT_EQ(Config::stageHeight, 640);
    EXPECT_DOUBLE_EQ(Config::gameScale, 1.0);
    auto texts = traces.texts();
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& t : texts) EXPECT_NE(t.find("config/game-config.json"), std::string::npos) << t;
    EXPECT_NE(texts[0].find("stageWidth"), std::string::npos);
    EXPECT_EQ(Config::data->field("stageWidth").toInt(), 0) << "the file's own values stay in data";

    traces.clear();
    Config::loadFromString(config(""), false);
    EXPECT_TRUE(traces.texts().empty());
}

// 1e308 is finite, but the window and the sizes made from it are not.
TEST_F(ConfigTest, AGameScaleBeyondTheLimitIsClampedAndSaysSo) {
    rt::TraceCapture traces;
    Config::loadFromString(testsupport::Reproducers::text("config-gamescale-1e308.json"), false);
    EXPECT_DOUBLE_EQ(Config::gameScale, Config::MAX_GAME_SCALE);
    ASSERT_EQ(traces.texts().size(), 1u);
    EXPECT_NE(traces.texts()[0].find("gameScale 1e+308 in config/game-config.json is larger than 1000"), std::string::npos)
        << traces.texts()[0];
    traces.clear();
    // Exactly 1000 is still allowed and traces nothing: the limit belongs to the valid range.
    Config::loadFromString(R"({"stageWidth": 320, "stageHeight": 240, "gameScale": 1000})", false);
    EXPECT_DOUBLE_EQ(Config::gameScale, 1000.0);
    EXPECT_TRUE(traces.texts().empty());
}

TEST_F(ConfigTest, InvalidTextRaisesAndKeepsTheConfiguration) {
    Config::loadFromString(config(R"("showConsole": true)"), false);
    // Keeping the pointer lets the loop check that a failed load leaves the very same data object,
    // not just an equal one.
    auto before = Config::data;
    // The empty and the cut-off text are no JSON at all; the array and the number are valid JSON
    // but no object, which a configuration has to be.
    for (const char* bad : {"", "{\"showConsole\": false", "[1, 2]", "42"}) {
        EXPECT_THROW(Config::loadFromString(bad), rt::ScriptError) << bad;
        EXPECT_THROW(Config::loadFromString(bad, false), rt::ScriptError) << bad;
        EXPECT_EQ(Config::data, before);
        EXPECT_TRUE(Config::showConsole);
    }
}

// Deep nesting is refused before any value is built, so neither parsing
// nor freeing it can run out of stack.
TEST_F(ConfigTest, NestingBeyondTheLimitRaisesTheDepthError) {
    // 100000 arrays inside one object with all brackets closed, so nothing but the depth is wrong
    // with this text.
    std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& text : {testsupport::Reproducers::text("config-deep-10000.json"), deep}) {
        try {
            Config::loadFromString(text, false);
            ADD_FAILURE() << "loaded";
        } catch (const rt::ScriptError& e) {
            EXPECT_EQ(e.message(), "Invalid JSON: nested deeper than 512 levels");
        }
    }
    // At the limit, and with brackets inside texts, it loads.
    std::string atLimit = "{" + kScreen + ", \"a\":" + std::string(511, '[') + std::string(511, ']') + ", \"b\": \"[[[[{{\\\"\"}";
    // The object counts as one level and the 511 arrays bring it to 512, the deepest allowed. The
    // brackets in b are followed by an escaped quote, so the depth count has to follow quotes and
    // escapes to know where that text ends.
    Config::loadFromString(atLimit, false);
    EXPECT_EQ(Config::stageWidth, 320);
    EXPECT_EQ(Config::data->field("b").stringValue(), "[[[[{{\"");
}

TEST_F(ConfigTest, ReloadTracesEachChangeOnceAndReacts) {
    recordHooks();
    Config::loadFromString(config(R"("showConsole": false, "debugDraw": false)"));  // first load: silent
    rt::TraceCapture traces;

    Config::loadFromString(config(R"("showConsole": true, "debugDraw": false)"));
    EXPECT_EQ(traces.texts(), std::vector<std::string>{"value of showConsole changed: false -> true"});
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_EQ(traces.lines()[0].pos.className, "com.tessary.Config");
    EXPECT_EQ(traces.lines()[0].pos.fileName, "Config");
    EXPECT_EQ(calls, std::vector<std::string>{"setStatsVisible on"});
    EXPECT_TRUE(Config::showConsole);

    // Identical text: nothing traced, nothing done, but data is rebuilt.
    traces.clear();
    calls.clear();
    auto before = Config::data;
    Config::loadFromString(config(R"("showConsole": true, "debugDraw": false)"));
    EXPECT_TRUE(traces.texts().empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(Config::data, before);
}

TEST_F(ConfigTest, ReloadReactionsByKey) {
    struct Case {
        // The fields before and after go through config(); traces and calls are what the second
        // load must give, in this order. Changing both stageWidth and physicsMode gives a single
        // reloadGame. When the game reloads, as with disposeImages, a changed autoscaleImages does
        // not call applyAutoscale; changed together with scales it does, and reloadScreen follows.
        std::string before, after;
        std::vector<std::string> traces, calls;
    } cases[] = {
        {R"("stageWidth": 320, "physicsMode": "NORMAL_PHYSICS", "scaleMode": "NO_SCALING")",
         R"("stageWidth": 640, "physicsMode": "SIMPLE_PHYSICS", "scaleMode": "NO_SCALING")",
         {"value of stageWidth changed: 320 -> 640", "value of physicsMode changed: NORMAL_PHYSICS -> SIMPLE_PHYSICS"},
         {"reloadGame"}},
        {R"("disposeImages": false, "autoscaleImages": false)", R"("disposeImages": true, "autoscaleImages": true)",
         {"value of disposeImages changed: false -> true", "value of autoscaleImages changed: false -> true"},
         {"reloadGame"}},
        {R"("autoscaleImages": false, "scales": ["1x"], "antialias": false)",
         R"("autoscaleImages": true, "scales": ["1x", "2x"], "antialias": false)",
         {"value of autoscaleImages changed: false -> true", "value of scales changed: [1x] -> [1x,2x]"},
         {"applyAutoscale on", "reloadScreen"}},
        {R"("keys": {"jump": ["Space"]})", R"("keys": {"jump": ["Up"]})", {}, {"loadInputConfig"}},
        {R"("releaseMode": false)", R"("releaseMode": true)", {"value of releaseMode changed: false -> true"}, {"setupTracing off"}},
        {R"("useGciLogging": true)", R"("useGciLogging": false)", {"value of useGciLogging changed: true -> false"}, {"setupTracing on"}},
        {R"("debugDraw": true)", R"("debugDraw": false)", {"value of debugDraw changed: true -> false"}, {"clearDebugDrawing"}},
        {R"("debugDraw": false)", R"("debugDraw": true)", {"value of debugDraw changed: false -> true"}, {}},
        {R"("testAds": false)", R"("testAds": true)", {"value of testAds changed: false -> true"}, {}},
        // A removed key reads "null"; a new one is applied silently.
        {R"("antialias": true)", R"("pixelsnap": true)", {"value of antialias changed: true -> null"}, {"reloadScreen"}},
    };
    for (const auto& c : cases) {
        clearConfig();
        // clearConfig drops the hooks as well, so they are recorded anew for each case, before the
        // first load.
        recordHooks();
        calls.clear();
        Config::loadFromString(config(c.before), false);
        // The capture starts between the two loads, so it holds only what the reload traces.
        rt::TraceCapture traces;
        Config::loadFromString(config(c.after));
        auto texts = traces.texts();
        // The keys case leaves its traces list empty, because only the start of that one trace is
        // checked here and not the text of the two maps.
        if (c.before.find("keys") != std::string::npos) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].rfind("value of keys changed: ", 0), 0u) << texts[0];
        } else {
            EXPECT_EQ(texts, c.traces) << c.after;
        }
        EXPECT_EQ(calls, c.calls) << c.after;
    }
    // These look at the last case: pixelsnap was new and took effect without a trace, and
    // antialias, gone from the text, went back to false.
    EXPECT_TRUE(Config::pixelsnap);
    EXPECT_FALSE(Config::antialias);
}

TEST_F(ConfigTest, DebugDrawReloadSwitchesTheEngineFlagAtOnce) {
    rt::TraceCapture quiet;
    // The first load only gives the reload something to differ from. No hooks are recorded in this
    // test, so the Engine flag has to change without their help.
    Config::loadFromString(config(R"("debugDraw": false)"));
    Config::loadFromString(config(R"("debugDraw": true)"));
    EXPECT_TRUE(com::tessary::Engine::DEBUG_DRAW);
    Config::loadFromString(config(R"("debugDraw": false)"));
    EXPECT_FALSE(com::tessary::Engine::DEBUG_DRAW);
}

TEST_F(ConfigTest, LoadReadsTheFileFromTheWorkingFolder) {
    testsupport::ScratchFolder dir("config");
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // The working folder belongs to the whole process. The destructor puts it back even when an
    // ASSERT leaves the test early, and since restore is declared after dir it runs before the
    // scratch folder object is destroyed.
    struct Restore {
        std::filesystem::path p;
        ~Restore() { std::filesystem::current_path(p); }
    } restore{old};

    rt::TraceCapture traces;
    // The scratch folder has no configuration yet, so the load raises, leaves data null and names
    // the path it wanted in its traces.
    EXPECT_THROW(Config::load(), rt::ScriptError);
    EXPECT_EQ(Config::data, nullptr);
    ASSERT_FALSE(traces.texts().empty());
    for (const auto& t : traces.texts()) EXPECT_NE(t.find("config/game-config.json"), std::string::npos) << t;

    dir.write("config/game-config.json", config(R"("initSceneID": 4, "config-desktop": {"initSceneID": 7})"));
    traces.clear();
    Config::load();
    EXPECT_EQ(Config::initSceneID, 7);
    EXPECT_TRUE(traces.texts().empty());

    dir.write("config/game-config.json", "{ broken");
    EXPECT_THROW(Config::load(), rt::ScriptError);
    // The broken file raised, and the 7 of the load before it is still in force.
    EXPECT_EQ(Config::initSceneID, 7);
    EXPECT_NE(traces.texts().back().find("config/game-config.json"), std::string::npos);
}

TEST_F(ConfigTest, SettingsAreReachableByName) {
    Config::loadFromString(config(R"("initSceneID": 5)"), false);
    const auto* info = rt::ClassRegistry::instance().resolveClass("com.tessary.Config");
    ASSERT_NE(info, nullptr);
    const rt::StaticInfo* field = nullptr;
    // Iterating by reference matters: field keeps a pointer to the entry, which would dangle if s
    // were a copy.
    for (const auto& s : info->statics)
        if (s.name == "initSceneID") field = &s;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->get().toInt(), 5);
}

}  // namespace

}  // namespace config_test
