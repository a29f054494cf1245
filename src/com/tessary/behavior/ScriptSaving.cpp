/*
 * Moves values between the engine's game attributes, save slots on disk and the calling script.
 * Each slot function opens its slot by file name first; the saving ones then write fields and
 * flush, while the loading ones read fields and report through an optional callback. The game
 * functions handle all attributes at once, the data functions a single tag. The value tests at the
 * end use neither engine nor slot.
 */
#include "com/tessary/behavior/ScriptSaving.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/utils/Utils.h"
#include "framework/storage/SharedObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"

namespace com::tessary::behavior {

using utils::Utils;

namespace {

fw::SharedObjectPtr openSlot(const std::string& fileName) { return fw::SharedObject::getLocal(fileName, rt::Dynamic(), true); }

void report(const rt::FunctionPtr& onComplete, bool ok) {
    if (onComplete) onComplete->call({ok});
}

}  // namespace

rt::Dynamic ScriptSaving::getGameAttribute(const std::string& name) {
    auto e = Script::liveEngine();
    return e ? e->getGameAttribute(name) : rt::Dynamic();
}

void ScriptSaving::setGameAttribute(const std::string& name, const rt::Dynamic& value) {
    if (auto e = Script::liveEngine()) e->setGameAttribute(name, value);
}

void ScriptSaving::saveGame(const std::string& fileName, const rt::FunctionPtr& onComplete) {
    auto slot = openSlot(fileName);
    auto e = Script::liveEngine();
    if (e && e->gameAttributes) {
        // Writes the attributes that exist now and clears nothing, so a field saved earlier under
        // another name is left in the slot.
        for (const rt::Dynamic& key : e->gameAttributes->keys()) {
            Utils::saveToSharedObject(slot, key.toString(), e->gameAttributes->get(key));
        }
    }
    // The flush takes over the callback, so the result is reported from there and not through
    // report.
    Utils::flushSharedObject(slot, onComplete);
}

void ScriptSaving::loadGame(const std::string& fileName, const rt::FunctionPtr& onComplete) {
    auto slot = openSlot(fileName);
    // Opening traced why the file could not be read; a damaged slot must
    // not pass for one that was never saved.
    if (slot->readFailed()) {
        report(onComplete, false);
        return;
    }
    if (auto e = Script::liveEngine()) {
        // Only names found in the slot are set; other attributes keep their current values.
        for (const std::string& name : slot->data()->fields()) e->setGameAttribute(name, Utils::loadFromSharedObject(slot, name));
    }
    report(onComplete, true);
}

void ScriptSaving::saveData(const std::string& fileName, const std::string& tag, const rt::Dynamic& value,
                            const rt::FunctionPtr& onComplete) {
    auto slot = openSlot(fileName);
    Utils::saveToSharedObject(slot, tag, value);
    Utils::flushSharedObject(slot, onComplete);
}

rt::Dynamic ScriptSaving::loadData(const std::string& fileName, const std::string& tag, const rt::FunctionPtr& onComplete) {
    auto slot = openSlot(fileName);
    rt::Dynamic value = Utils::loadFromSharedObject(slot, tag);
    // The callback runs before the value is returned, so it cannot rely on the caller having it
    // yet.
    report(onComplete, !slot->readFailed());
    return value;
}

bool ScriptSaving::checkData(const std::string& fileName, const std::string& tag) {
    // A tag stored with a null value counts as absent.
    return !openSlot(fileName)->data()->field(tag).isNull();
}

bool ScriptSaving::isPrimitive(const rt::Dynamic& value) { return value.isBool() || value.isFloat() || value.isInt(); }

bool ScriptSaving::hasValue(const rt::Dynamic& value) {
    // Primitives count whatever they hold: 0 and false have a value, while an empty string and
    // null do not.
    if (isPrimitive(value)) return true;
    if (value.isString()) return !value.stringValue().empty();
    return !value.isNull();
}

rt::Dynamic ScriptSaving::getDefaultValue(const rt::Dynamic& value) {
    if (value.isBool()) return false;
    // The float test comes first and an integer passes it.
    if (value.isFloat() || value.isInt()) return 0.0;
    if (value.isString()) return std::string();
    return rt::Dynamic();
}

void ScriptSaving::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptSaving::getGameAttribute>("getGameAttribute")
        .staticMethod<&ScriptSaving::setGameAttribute>("setGameAttribute")
        .staticMethod<&ScriptSaving::saveGame>("saveGame")
        .staticMethod<&ScriptSaving::loadGame>("loadGame")
        .staticMethod<&ScriptSaving::saveData>("saveData")
        .staticMethod<&ScriptSaving::loadData>("loadData")
        .staticMethod<&ScriptSaving::checkData>("checkData")
        .staticMethod<&ScriptSaving::isPrimitive>("isPrimitive")
        .staticMethod<&ScriptSaving::hasValue>("hasValue")
        .staticMethod<&ScriptSaving::getDefaultValue>("getDefaultValue");
}

}  // namespace com::tessary::behavior
