#pragma once
// The scripts' game attributes and save slots: reading and writing the
// engine's attributes, saving them all to a named slot and loading them
// back, single values in a slot, and the value tests scripts use around
// attributes. Slot values are deep copies both ways. Script's statics of
// the same names forward here.

#include "runtime/Dynamic.h"

#include <string>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::behavior {

class Script;

class ScriptSaving {
public:
    ScriptSaving() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // Null when absent or without a running engine.
    static rt::Dynamic getGameAttribute(const std::string& name);
    // Stores the value itself, no copy.
    static void setGameAttribute(const std::string& name, const rt::Dynamic& value);

    // Every attribute into the slot, then a flush: onComplete(true) when
    // written, onComplete(false) after a traced failure, nothing pending.
    static void saveGame(const std::string& fileName, const rt::FunctionPtr& onComplete);
    // Every stored field into the attributes, then onComplete(true); a slot
    // never saved loads nothing. A slot whose file could not be read loads
    // nothing and reports false.
    static void loadGame(const std::string& fileName, const rt::FunctionPtr& onComplete);
    static void saveData(const std::string& fileName, const std::string& tag, const rt::Dynamic& value,
                         const rt::FunctionPtr& onComplete);
    // Null when the slot holds nothing under the tag; reported as loadGame.
    static rt::Dynamic loadData(const std::string& fileName, const std::string& tag, const rt::FunctionPtr& onComplete);
    // True when the slot holds a value other than null under the tag.
    static bool checkData(const std::string& fileName, const std::string& tag);

    // Tested in the order boolean, float, integer, text; an integer counts
    // as a float, so its default value is 0.0.
    static bool isPrimitive(const rt::Dynamic& value);
    static bool hasValue(const rt::Dynamic& value);
    static rt::Dynamic getDefaultValue(const rt::Dynamic& value);
};

}  // namespace com::tessary::behavior
