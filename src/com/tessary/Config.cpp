/*
 * Turns the configuration text into one flat record, copies that record into typed static fields,
 * and on a reload tells the rest of the program what changed. Text passes through parseObject,
 * then loadMap, which folds in the sections for this build's flags, then setStaticFields, which
 * converts each value and repairs unusable screen sizes. A reload keeps the old record for
 * comparison and calls the hooks only after the new fields are in place, so a hook can read the
 * statics directly. The last part registers the class for access by name.
 */
#include "com/tessary/Config.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/Scale.h"
#include "com/tessary/graphics/ScaleMode.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/utils/Utils.h"
#include "framework/utils/Json.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

#include <cmath>

namespace com::tessary {

namespace {

constexpr const char* kClass = "com.tessary.Config";
constexpr const char* kPrefix = "config-";

// This build runs on desktop Linux. "windows" stays set so that content
// written for the original Windows build keeps its "config-windows" settings.
rt::MapPtr buildDefines() {
    auto m = rt::Map::make();
    m->set("cpp", "1");
    m->set("desktop", "1");
    m->set("linux", "1");
    m->set("windows", "1");
    m->set("sdl2", "1");
    m->set("box2d", "2.4");
    return m;
}

Config::ReloadHooks defaultHooks() {
    Config::ReloadHooks h;
    h.setStatsVisible = [](bool visible) {
        // The engine is looked up at each call, not when the hook is made, so a reload before one
        // exists does nothing here.
        if (Engine::engine) Engine::engine->setStatsVisible(visible);
    };
    return h;
}

// Text, null and objects count as false, so "true" in quotes leaves a setting off. Numbers lose
// their fraction first: 0.5 is false, 1.5 is true.
bool asBool(const rt::Dynamic& v) {
    if (v.isBool()) return v.boolValue();
    if (v.isInt()) return v.intValue() != 0;
    if (v.isFloat()) return std::trunc(v.floatValue()) != 0;  // NaN is false too
    return false;
}

// Text gives 0 even when it holds digits. For the stage sizes that 0 then leads to the fallback
// size.
int asInt(const rt::Dynamic& v) {
    if (v.isInt() || v.isFloat()) return v.toInt();
    if (v.isBool()) return v.boolValue() ? 1 : 0;
    return 0;
}

double asFloat(const rt::Dynamic& v) {
    if (v.isInt()) return v.intValue();
    if (v.isFloat()) return v.floatValue();
    return 0.0;
}

// A number is accepted and turned into text; a bool, list or object becomes null.
rt::Dynamic asText(const rt::Dynamic& v) {
    if (v.isString()) return v;
    if (v.isInt() || v.isFloat()) return v.toString();
    return rt::Dynamic();
}

// Null stays null, while a value that is not a list gives an empty array. An entry that is not
// text is looked up as an empty string, so the result has as many entries as the list.
rt::ArrayPtr scalesOf(const rt::Dynamic& v) {
    if (v.isNull()) return nullptr;
    auto out = rt::Array::make();
    if (auto list = v.asArray()) {
        for (const auto& e : list->items()) out->push(graphics::Scale::fromString(e.isString() ? e.stringValue() : std::string()));
    }
    return out;
}

rt::RecordPtr parseObject(const std::string& text) {
    rt::Dynamic parsed = fw::Json::parse(text);
    auto record = parsed.as<rt::Record>();
    // Valid JSON such as a list or a bare number is refused here, before the caller has replaced
    // any data.
    if (!record) throw rt::ScriptError("Configuration is not a JSON object");
    return record;
}

void fallBackOnScreenSize() {
    auto pos = rt::PosInfos{"Config", __LINE__, kClass, "setStaticFields"};
    if (Config::stageWidth <= 0) {
        rt::trace("stageWidth missing or not positive in " + Config::filePath + ", using " +
                      std::to_string(Config::FALLBACK_STAGE_WIDTH),
                  pos);
        Config::stageWidth = Config::FALLBACK_STAGE_WIDTH;
    }
    if (Config::stageHeight <= 0) {
        rt::trace("stageHeight missing or not positive in " + Config::filePath + ", using " +
                      std::to_string(Config::FALLBACK_STAGE_HEIGHT),
                  pos);
        Config::stageHeight = Config::FALLBACK_STAGE_HEIGHT;
    }
    // Written as a negated comparison so that NaN is caught too, since every ordering test on NaN
    // is false. Infinity also ends here and becomes 1 instead of being cut to the maximum; a
    // finite 2500 goes to the next branch and becomes 1000.
    if (!(Config::gameScale > 0) || !std::isfinite(Config::gameScale)) {
        rt::trace("gameScale missing or not positive in " + Config::filePath + ", using 1", pos);
        Config::gameScale = Config::FALLBACK_GAME_SCALE;
    } else if (Config::gameScale > Config::MAX_GAME_SCALE) {
        rt::trace("gameScale " + rt::Dynamic(Config::gameScale).toString() + " in " + Config::filePath + " is larger than " +
                      rt::Dynamic(Config::MAX_GAME_SCALE).toString() + ", using " + rt::Dynamic(Config::MAX_GAME_SCALE).toString(),
                  pos);
        Config::gameScale = Config::MAX_GAME_SCALE;
    }
}

}  // namespace

Config::ReloadHooks Config::hooks = defaultHooks();
rt::RecordPtr Config::data;
rt::MapPtr Config::defines = buildDefines();
rt::MapPtr Config::keys;
rt::ArrayPtr Config::scales;
rt::Dynamic Config::toolsetInterfaceHost;
rt::Dynamic Config::toolsetInterfacePort;
rt::Dynamic Config::buildConfig;

void Config::load() {
    std::string text = utils::Utils::getConfigText(filePath);
    auto pos = rt::PosInfos{"Config", __LINE__, kClass, "load"};
    // Only a report: the empty text still goes to the parser below.
    if (text.empty()) rt::trace("Configuration file " + filePath + " is missing or empty", pos);
    try {
        loadFromString(text);
    } catch (const rt::ScriptError& e) {
        rt::trace("Cannot load configuration file " + filePath + ": " + e.message(), pos);
        // Raised again so that the caller learns of the failure; the trace adds the file's path,
        // which the parser never sees.
        throw;
    }
}

void Config::loadFromString(const std::string& text, bool reload) {
    if (!data || !reload) {
        // Parsing comes before the assignment, so text that cannot be parsed leaves the previous
        // record in place.
        auto parsed = parseObject(text);
        data = loadMap(parsed, rt::Record::make());
        setStaticFields();
        return;
    }

    // Holds the previous record alive for the comparison. The new one is built in a fresh record,
    // so the old values stay untouched.
    auto old = data;
    auto parsed = parseObject(text);
    data = loadMap(parsed, rt::Record::make());
    setStaticFields();

    // Costly reactions are collected and run after the loop, so a change of both stageWidth and
    // stageHeight reloads the screen once.
    bool wholeGame = false, screen = false, rescale = false;
    for (const auto& [key, oldValue] : old->entries()) {
        // Compares the values as the file gave them, not the corrected statics: a gameScale going
        // from 2000 to 3000 counts as a change although both are cut to 1000.
        std::string a = oldValue.toString();
        std::string b = data->field(key).toString();
        if (a == b) continue;
        rt::trace("value of " + key + " changed: " + a + " -> " + b, rt::PosInfos{"Config", __LINE__, kClass, "loadFromString"});
        if (key == "autoscaleImages") {
            rescale = true;
        } else if (key == "debugDraw") {
            Engine::DEBUG_DRAW = debugDraw;
            // Only switching off needs a wipe, as what was drawn before would otherwise stay
            // visible.
            if (!debugDraw && hooks.clearDebugDrawing) hooks.clearDebugDrawing();
        } else if (key == "disposeImages" || key == "physicsMode") {
            wholeGame = true;
        } else if (key == "keys") {
            if (hooks.loadInputConfig) hooks.loadInputConfig();
        } else if (key == "releaseMode" || key == "useGciLogging") {
            // The argument depends on releaseMode alone, also when useGciLogging is what changed.
            if (hooks.setupTracing) hooks.setupTracing(!releaseMode);
        } else if (key == "antialias" || key == "gameScale" || key == "scaleMode" || key == "scales" || key == "stageHeight" ||
                   key == "stageWidth") {
            screen = true;
        } else if (key == "showConsole") {
            if (hooks.setStatsVisible) hooks.setStatsVisible(showConsole);
        }
    }

    // Reloading the game takes the place of the two smaller reactions, which are skipped even if
    // their settings changed too.
    if (wholeGame) {
        if (hooks.reloadGame) hooks.reloadGame();
        return;
    }
    if (rescale && hooks.applyAutoscale) hooks.applyAutoscale(autoscaleImages);
    if (screen && hooks.reloadScreen) hooks.reloadScreen();
}

// Flattens by recursion: a section that applies is copied into the same `out`, so sections can
// nest, as in "config-desktop" holding "config-linux". Where a name occurs twice, the entry
// visited later overwrites the earlier one. A null source adds nothing.
rt::RecordPtr Config::loadMap(const rt::RecordPtr& source, const rt::RecordPtr& out) {
    if (!source) return out;
    for (const auto& [name, value] : source->entries()) {
        if (name.rfind(kPrefix, 0) == 0) {
            // Cuts the seven characters of the prefix: "config-linux" gives the flag "linux".
            std::string flag = name.substr(std::char_traits<char>::length(kPrefix));
            if (defines && defines->exists(flag)) {
                if (auto section = value.as<rt::Record>()) loadMap(section, out);
            }
            // The section's own key never reaches the result, whether it applied or not. With the
            // flags set above, "config-android" is dropped whole.
            continue;
        }
        out->setField(name, value);
    }
    return out;
}

// Assigns every setting, so one that has vanished from the file goes back to false, zero or null
// instead of keeping its last value. It reads only `data` and can be called again after that
// record was changed.
void Config::setStaticFields() {
    const rt::Record empty;
    // Stands in for the record while nothing is loaded, so the reads below need no null checks.
    const rt::Record& d = data ? *data : empty;
    landscape = asBool(d.field("landscape"));
    autorotate = asBool(d.field("autorotate"));
    rt::Dynamic mode = d.field("scaleMode");
    // A mode that is missing or not text is passed on as an empty string, leaving the choice to
    // fromString; physicsMode is handled the same way.
    scaleMode = graphics::ScaleMode::fromString(mode.isString() ? mode.stringValue() : std::string());
    stageWidth = asInt(d.field("stageWidth"));
    stageHeight = asInt(d.field("stageHeight"));
    initSceneID = asInt(d.field("initSceneID"));
    rt::Dynamic physics = d.field("physicsMode");
    physicsMode = models::PhysicsMode::fromString(physics.isString() ? physics.stringValue() : std::string());
    gameScale = asFloat(d.field("gameScale"));
    antialias = asBool(d.field("antialias"));
    pixelsnap = asBool(d.field("pixelsnap"));
    autoscaleImages = asBool(d.field("autoscaleImages"));
    startInFullScreen = asBool(d.field("startInFullScreen"));
    disposeImages = asBool(d.field("disposeImages"));
    adPositionBottom = asBool(d.field("adPositionBottom"));
    testAds = asBool(d.field("testAds"));
    releaseMode = asBool(d.field("releaseMode"));
    showConsole = asBool(d.field("showConsole"));
    debugDraw = asBool(d.field("debugDraw"));
    disableBackButton = asBool(d.field("disableBackButton"));
    useGciLogging = asBool(d.field("useGciLogging"));
    keys = asMap(d.field("keys"));
    scales = scalesOf(d.field("scales"));
    toolsetInterfaceHost = asText(d.field("toolsetInterfaceHost"));
    // The port and the build configuration are kept as the file gives them, without the conversion
    // the host gets.
    toolsetInterfacePort = d.field("toolsetInterfacePort");
    buildConfig = d.field("buildConfig");
    // A zero size or scale would give a 0x0 window and divisions by zero in
    // the screen scaling.
    fallBackOnScreenSize();
}

// Null gives null, but a value that is neither a record nor a map gives an empty map. Names added
// to or removed from the result do not affect the source.
rt::MapPtr Config::asMap(const rt::Dynamic& object) {
    if (object.isNull()) return nullptr;
    auto out = rt::Map::make();
    if (auto record = object.as<rt::Record>()) {
        for (const auto& [name, value] : record->entries()) out->set(name, value);
    } else if (auto map = object.asMap()) {
        // Keys of another type are turned into text, so the result can be searched by name like
        // one made from a record.
        for (const auto& key : map->keys()) out->set(key.toString(), map->get(key));
    }
    return out;
}

namespace {

// Default arguments are not part of a function's type, so a call by name cannot rely on the one in
// the header. This wrapper restores it: a null `reload` means true.
void loadFromStringByName(const std::string& text, const rt::Dynamic& reload) {
    Config::loadFromString(text, reload.isNull() || reload.toBool());
}

// Registration happens as a side effect of initializing this constant. The quoted names are what
// look-ups by name use, so renaming a C++ member does not change them, and a new setting needs its
// own entry here. `hooks` and `filePath` are not registered.
const bool registered = rt::ClassBuilder<Config>(kClass)
                            .noConstructor()
                            .staticField<&Config::data>("data")
                            .staticField<&Config::defines>("defines")
                            .staticField<&Config::landscape>("landscape")
                            .staticField<&Config::autorotate>("autorotate")
                            .staticField<&Config::scaleMode>("scaleMode")
                            .staticField<&Config::stageWidth>("stageWidth")
                            .staticField<&Config::stageHeight>("stageHeight")
                            .staticField<&Config::initSceneID>("initSceneID")
                            .staticField<&Config::physicsMode>("physicsMode")
                            .staticField<&Config::gameScale>("gameScale")
                            .staticField<&Config::antialias>("antialias")
                            .staticField<&Config::pixelsnap>("pixelsnap")
                            .staticField<&Config::autoscaleImages>("autoscaleImages")
                            .staticField<&Config::startInFullScreen>("startInFullScreen")
                            .staticField<&Config::disposeImages>("disposeImages")
                            .staticField<&Config::adPositionBottom>("adPositionBottom")
                            .staticField<&Config::testAds>("testAds")
                            .staticField<&Config::releaseMode>("releaseMode")
                            .staticField<&Config::showConsole>("showConsole")
                            .staticField<&Config::debugDraw>("debugDraw")
                            .staticField<&Config::disableBackButton>("disableBackButton")
                            .staticField<&Config::useGciLogging>("useGciLogging")
                            .staticField<&Config::keys>("keys")
                            .staticField<&Config::scales>("scales")
                            .staticField<&Config::toolsetInterfaceHost>("toolsetInterfaceHost")
                            .staticField<&Config::toolsetInterfacePort>("toolsetInterfacePort")
                            .staticField<&Config::buildConfig>("buildConfig")
                            .staticMethod<&Config::load>("load")
                            .staticMethod<&loadFromStringByName>("loadFromString")
                            .staticMethod<&Config::loadMap>("loadMap")
                            .staticMethod<&Config::setStaticFields>("setStaticFields")
                            .staticMethod<&Config::asMap>("asMap")
                            .done();

}  // namespace

}  // namespace com::tessary
