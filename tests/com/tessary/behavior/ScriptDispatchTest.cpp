// Script's static lookups by name: the getter serves exactly the
// interface's functions and twelve fields, the setter writes only those
// fields, and resetStatics clears what belongs to one run of the game.

#include "com/tessary/behavior/Script.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/SoundChannel.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "framework/tween/Actuate.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/ManualSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace script_dispatch_test {

namespace {

using com::tessary::behavior::Script;
using rt::Dynamic;

// Every static function of the scripting interface, by name.
const std::set<std::string> kFunctions = {
    "abortTween", "addBackground", "addBackgroundFromImage", "asBoolean",
    "asNumber", "atlasIsLoaded", "attachImageToActor", "attachImageToHUD",
    "attachImageToLayer", "bringImageBack", "bringImageForward", "bringImageToBack",
    "bringImagetoFront", "captureScreenshot", "changeBackground", "changeBackgroundImage",
    "charFromCharCode", "checkData", "clearFiltersForImage", "clearImage",
    "clearImagePartially", "clearImageUsingMask", "convertToPseudoUnicode", "createActor",
    "createActorInNextScene", "createBlindsIn", "createBlindsOut", "createBoxRegion",
    "createBrightnessFilter", "createBubblesIn", "createBubblesOut", "createCircleIn",
    "createCircleOut", "createCircularRegion", "createCrossfadeTransition", "createDynamicTile",
    "createFadeIn", "createFadeOut", "createGrayscaleFilter", "createHueFilter",
    "createNegativeFilter", "createPixelizeIn", "createPixelizeOut", "createRectangleIn",
    "createRectangleOut", "createRecycledActor", "createRecycledActorOnLayer", "createSaturationFilter",
    "createSepiaFilter", "createSlideDownTransition", "createSlideLeftTransition", "createSlideRightTransition",
    "createSlideTransition", "createSlideUpTransition", "createTintFilter", "defaultURLHandler",
    "disableBehaviorForScene", "disableDebugDrawing", "drawImageOnImage", "drawTextOnImage",
    "enableBehaviorForScene", "enableContinuousCollisions", "enableDebugDrawing", "exitGame",
    "fadeForAllSounds", "fadeImageTo", "fadeInForAllSounds", "fadeInSoundOnChannel",
    "fadeOutForAllSounds", "fadeOutSoundOnChannel", "fadeSoundOnChannel", "fadeTileLayerTo",
    "fillImage", "filterImage", "flipImageHorizontal", "flipImageVertical",
    "fromBase64", "gameCenterGetPlayerID", "gameCenterGetPlayerName", "gameCenterInitialize",
    "gameCenterIsAuthenticated", "gameCenterResetAchievements", "gameCenterShowAchievements", "gameCenterShowBanner",
    "gameCenterShowLeaderboard", "gameCenterSubmitAchievement", "gameCenterSubmitScore", "gameURL",
    "getActor", "getActorGroup", "getActorType", "getActorTypeByName",
    "getActorsInRegion", "getActorsOfType", "getAllActorTypes", "getAllRegions",
    "getBottomLayer", "getCamera", "getCompletedGPGQuests", "getCurrentScene",
    "getCurrentSceneName", "getDefaultValue", "getExternalImage", "getFont",
    "getGPGConnectionInfo", "getGameAttribute", "getGravity", "getGroupByName",
    "getIDForScene", "getImageForActor", "getLastCreatedActor", "getLastCreatedRegion",
    "getMiddleLayer", "getMousePressedX", "getMousePressedY", "getMouseReleasedX",
    "getMouseReleasedY", "getMouseWorldX", "getMouseWorldY", "getMouseX",
    "getMouseY", "getOrderForImage", "getPositionForChannel", "getRegion",
    "getScene", "getSceneHeight", "getSceneWidth", "getScreenHeight",
    "getScreenWidth", "getScreenX", "getScreenXCenter", "getScreenY",
    "getScreenYCenter", "getSound", "getSoundByName", "getSoundLength",
    "getSoundLengthForChannel", "getStageHeight", "getStageWidth", "getStepSize",
    "getSubImage", "getTileAt", "getTileColIDAt", "getTileDataAt",
    "getTileDataForCollision", "getTileForCollision", "getTileHeight", "getTileIDAt",
    "getTileLayerAt", "getTileLayerOpacity", "getTilePosition", "getTileWidth",
    "getTilesetIDAt", "getTilesetIDByName", "getTopLayer", "getValueForScene",
    "growImageTo", "hasValue", "hideCursor", "hideKeyboard",
    "hideTileLayer", "imageFromText", "imageGetPixel", "imageSetPixel",
    "imageSwapColor", "imageToText", "incrementGPGAchievement", "initGooglePlayGames",
    "isBehaviorEnabledForScene", "isCtrlDown", "isInRegion", "isKeyDown",
    "isKeyPressed", "isKeyReleased", "isMouseDown", "isMousePressed",
    "isMouseReleased", "isPrimitive", "isShiftDown", "isTransitioning",
    "kongregateGetUserID", "kongregateGetUsername", "kongregateInitAPI", "kongregateIsGuest",
    "kongregateSubmitStat", "loadAtlas", "loadData", "loadGame",
    "loadImageFromURL", "loopSound", "loopSoundOnChannel", "makeActorNotPassThroughTerrain",
    "makeActorPassThroughTerrain", "moveImageBy", "moveImageTo", "mute",
    "newgroundsHelper", "newgroundsSetMedalPosition", "newgroundsShowAd", "newgroundsShowScore",
    "newgroundsSubmitScore", "newgroundsUnlockMedal", "openURLInBrowser", "pause",
    "pauseAll", "pauseSoundOnChannel", "playSound", "playSoundOnChannel",
    "postToURL", "randomFloat", "randomFloatBetween", "randomInt",
    "recycleActor", "reloadCurrentScene", "removeBackground", "removeImage",
    "removeRegion", "removeTileAt", "resetStatics", "resizeImage",
    "resumeSoundOnChannel", "retainImageUsingMask", "runLater", "runPeriodically",
    "sameAs", "sameAsAny", "saveData", "saveGame",
    "sayToScene", "sceneHasBehavior", "setBlendModeForLayer", "setColorBackground",
    "setDrawingLayer", "setDrawingLayerToActorLayer", "setDrawingLayerToSceneLayer", "setFilterForImage",
    "setGameAttribute", "setGravity", "setIconBadgeNumber", "setKeyboardText",
    "setOffscreenTolerance", "setOrderForImage", "setOriginForImage", "setScrollFactorForLayer",
    "setScrollSpeedForBackground", "setTileAt", "setTimeScale", "setValueForScene",
    "setVolumeForAllSounds", "setVolumeForChannel", "setXForImage", "setYForImage",
    "shoutToScene", "showAlert", "showCursor", "showGPGAchievements",
    "showGPGLeaderboard", "showGPGLeaderboards", "showGPGQuests", "showKeyboard",
    "showTileLayer", "simpleTweet", "simulateKeyPress", "simulateKeyRelease",
    "spinImageBy", "spinImageTo", "startShakingScreen", "stopAllSounds",
    "stopGooglePlayGames", "stopShakingScreen", "stopSoundOnChannel", "strCompare",
    "strCompareAfter", "strCompareBefore", "submitGPGScore", "switchScene",
    "tileCollisionAt", "tileExistsAt", "toBase64", "toPhysicalUnits",
    "toPixelUnits", "toggleFullScreen", "unloadAtlas", "unlockGPGAchievement",
    "unmute", "unpause", "unpauseAll", "updateGPGEvent",
    "vibrate", "visitURL",
};

// The fields that can be both read and written by name. A field added to the interface has to be
// added here too, or the listing test finds one name too many.
const std::set<std::string> kFields = {"engine", "lastCreatedActor", "lastCreatedJoint", "lastCreatedRegion", "lastCreatedTerrainRegion",
                                       "mpx", "mpy", "mrx", "mry", "dummyVec", "dummyRect", "dummyPoint"};

// Names that appear in the class's listing although looking them up or writing them by name fails.
const std::set<std::string> kConstants = {"FRONT", "MIDDLE", "BACK", "CHANNELS", "BASE_64_ENCODINGS", "BASE_64_PADDING"};

// Fetches the class record through the registry by its full name, the way a lookup by name reaches
// it, so the tests depend on the registration as well as on the functions.
const rt::ClassInfo& scriptClass() {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    EXPECT_TRUE(cls);
    return *cls;
}

TEST(ScriptDispatch, ExactlyTheInterfacesNamesAreServed) {
    // A set drops duplicates, so a name typed twice in the table above would make the count fall
    // below 290 instead of passing unnoticed. Adding or removing an interface function means
    // changing this number along with the table.
    ASSERT_EQ(kFunctions.size(), 290u);
    const rt::ClassInfo& cls = scriptClass();
    for (const std::string& name : kFunctions) {
        // The result carries a separate found flag, so a field that is served but holds null can
        // be told from a name that is not served at all.
        auto found = cls.getStatic(name);
        ASSERT_TRUE(found.found) << name;
        rt::FunctionPtr fn = found.value.asFunction();
        ASSERT_TRUE(fn) << name;
        // The callable has to report the name it was looked up by, which catches a table entry
        // wired to a neighbour's function name.
        EXPECT_EQ(fn->name(), name);
    }
    for (const std::string& name : kFields) EXPECT_TRUE(cls.getStatic(name).found) << name;

    // Nothing else: every name the class lists is served only when it is
    // one of the interface's.
    rt::Array listed;
    // Fills the array with the names the class reports about itself, which is a wider set than the
    // names getStatic answers to.
    cls.listStaticNames(listed);
    int constants = 0;
    for (const Dynamic& entry : listed.items()) {
        const std::string name = entry.toString();
        const bool served = kFunctions.count(name) || kFields.count(name);
        // The check runs both ways: functions and fields must be found, and any other listed name,
        // the constants included, must not be.
        EXPECT_EQ(cls.getStatic(name).found, served) << name;
        if (kConstants.count(name)) ++constants;
    }
    EXPECT_EQ(constants, 6) << "the constants are listed, not served";
    // 290 functions, 12 fields and 6 constants make 308. A stray listed name that is not served
    // passes the loop above, so the total is what exposes it.
    EXPECT_EQ(listed.length(), static_cast<int>(kFunctions.size() + kFields.size() + kConstants.size()));

    // Names that have to miss: constants, wrong case, an empty string, a trailing space, and
    // members outside the interface such as liveEngine, which C++ code can call but a lookup by
    // name cannot reach. Matching is therefore exact, with no trimming or case folding.
    for (const char* name : {"CHANNELS", "FRONT", "BASE_64_PADDING", "playsound", "PLAYSOUND", "", "playSound ", "liveEngine", "wrapper"})
        EXPECT_FALSE(cls.getStatic(name).found) << '"' << name << '"';
}

// Spot checks on the number of parameters each callable reports, from none for gameURL to six for
// createDynamicTile. Changing a function's parameter list changes the number expected here.
TEST(ScriptDispatch, CallablesCarryNameAndArity) {
    const rt::ClassInfo& cls = scriptClass();
    struct Case {
        const char* name;
        int arity;
    };
    for (Case c : {Case{"playSound", 1}, Case{"gameURL", 0}, Case{"attachImageToActor", 5}, Case{"createDynamicTile", 6},
                   Case{"resetStatics", 0}, Case{"setColorBackground", 2}}) {
        rt::FunctionPtr fn = cls.getStatic(c.name).value.asFunction();
        ASSERT_TRUE(fn) << c.name;
        EXPECT_EQ(fn->arity(), c.arity) << c.name;
    }
    auto first = cls.getStatic("gameURL").value.asFunction(), second = cls.getStatic("gameURL").value.asFunction();
    // Pointer comparison cannot tell whether two callables stand for the same function, because
    // each lookup makes its own object. Code that has to match callables needs sameAs, as on the
    // next check.
    EXPECT_NE(first, second) << "a new callable each lookup";
    EXPECT_TRUE(first->sameAs(*second));
}

// Runs the lookups against a started engine. A failed assertion in SetUp skips the test body, so
// the tests can rely on h.engine, but TearDown still runs. There the statics are reset before the
// sound side is stopped, so that neither the engine reference nor any written field carries over
// into the next test.
class ScriptDispatchOnEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sound.startEngine(h, true));
    }
    void TearDown() override {
        Script::resetStatics();
        sound.stopEngine();
    }
    testsupport::EngineHarness h{false};
    testsupport::ManualSound sound;
};

TEST_F(ScriptDispatchOnEngine, ALookedUpFunctionDoesWhatItsNameSays) {
    // The function is taken from the registry and called through its generic form, so the test
    // covers the whole path: name, callable, conversion of the argument, and effect on the engine.
    rt::FunctionPtr play = scriptClass().getStatic("playSound").value.asFunction();
    ASSERT_TRUE(play);
    auto clip = testsupport::ManualSound::clip(1, "Clip", 2);
    play->call({Dynamic(clip)});
    // With nothing else playing, the clip is expected on the first channel. The cast to the
    // concrete channel type is needed to reach currentClip.
    auto channel = std::dynamic_pointer_cast<com::tessary::models::SoundChannel>(h.engine->channels[0]);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->currentClip, clip);
}

TEST_F(ScriptDispatchOnEngine, FieldsReadAndWrittenByNameAndReset) {
    const rt::ClassInfo& cls = scriptClass();
    // The field has to give back the very engine object the harness holds, not merely some engine.
    EXPECT_EQ(cls.getStatic("engine").value.as<com::tessary::Engine>(), h.engine);

    // An integer is written but the field is a double, so it reads back as the float 3.0. The
    // three checks below cover the C++ side, the reported type and the value.
    EXPECT_TRUE(cls.setStatic("mpx", 3));
    EXPECT_EQ(Script::mpx, 3.0);
    Dynamic mpx = cls.getStatic("mpx").value;
    EXPECT_TRUE(mpx.isFloat());
    EXPECT_EQ(mpx.toFloat(), 3.0);
    // A numeric string is converted on writing: "2.5" is stored as the number 2.5.
    EXPECT_TRUE(cls.setStatic("mry", "2.5"));
    EXPECT_EQ(Script::mry, 2.5);

    // Functions can be read but not replaced. The setter reports the refusal by returning false,
    // and the lookup after it shows that the function is still there.
    EXPECT_FALSE(cls.setStatic("playSound", 1));
    EXPECT_TRUE(cls.getStatic("playSound").value.asFunction()) << "unchanged";
    for (const std::string& name : kConstants) EXPECT_FALSE(cls.setStatic(name, 1)) << name;
    // The loop tried to write 1 to this constant, so 32 shows that a refused write leaves the
    // value alone.
    EXPECT_EQ(Script::CHANNELS, 32);
    EXPECT_FALSE(cls.setStatic("", 1));
    // The setter is as strict about case as the getter: mpx was accepted above, MPX is not.
    EXPECT_FALSE(cls.setStatic("MPX", 1));

    auto point = std::make_shared<fw::Point>(1, 2);
    EXPECT_TRUE(cls.setStatic("dummyPoint", Dynamic(point)));
    // An object field takes the object itself, so the pointer is the same afterwards.
    EXPECT_EQ(Script::dummyPoint, point);
    // Any object will do here; it only has to be non-null so that the reset has something to
    // clear.
    Script::lastCreatedJoint = std::make_shared<fw::Point>();
    // Both pointers are kept from before the reset so that identity can be compared after it.
    auto vec = Script::dummyVec;
    auto rect = Script::dummyRect;

    // The reset is itself called by name, so this also covers a function that takes no arguments.
    cls.getStatic("resetStatics").value.asFunction()->call({});
    EXPECT_TRUE(cls.getStatic("engine").value.isNull());
    EXPECT_FALSE(Script::liveEngine());
    EXPECT_FALSE(Script::lastCreatedJoint);
    // mpx held 3 and mry 2.5 before the reset, so those two zeros are its work.
    EXPECT_EQ(std::vector<double>({Script::mpx, Script::mpy, Script::mrx, Script::mry}), std::vector<double>(4, 0.0));
    EXPECT_EQ(Script::dummyVec, vec) << "the scratch objects stay";
    EXPECT_EQ(Script::dummyRect, rect);
    // This is the point written by name earlier, so the reset does not put a default object back
    // in its place.
    EXPECT_EQ(Script::dummyPoint, point);
}

}  // namespace

}  // namespace script_dispatch_test
