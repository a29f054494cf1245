/*
 * Reads game attributes defensively, so that callers get a flag, a number or a list whatever the
 * attribute holds. The plain reads leave the store alone, while levelsCompleted and repairNumber
 * write a usable value back when they meet a bad one.
 */
#include "scripts/support/GameAttributes.h"

#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/utils/Utils.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"

#include <cmath>
#include <cstdlib>

namespace scripts::support {

namespace {
constexpr const char* kClass = "scripts.support.GameAttributes";
}

bool GameAttributes::isSet(const std::string& name) {
    const rt::Dynamic value = com::tessary::behavior::ScriptSaving::getGameAttribute(name);
    if (value.isBool()) return value.boolValue();
    // No truncation here: 0.5 counts as set, whereas FieldConvert::toBool makes it false.
    if (value.isInt() || value.isFloat()) return value.toFloat() != 0;
    return false;
}

double GameAttributes::number(const std::string& name) {
    const rt::Dynamic value = com::tessary::behavior::ScriptSaving::getGameAttribute(name);
    if (value.isInt() || value.isFloat()) return value.toFloat();
    return 0;
}

rt::ArrayPtr GameAttributes::levelsCompleted() {
    using com::tessary::behavior::ScriptSaving;
    const rt::Dynamic value = ScriptSaving::getGameAttribute(LEVELS_COMPLETED);
    if (rt::ArrayPtr list = value.asArray()) return list;
    RT_TRACE(kClass, std::string("Game attribute \"") + LEVELS_COMPLETED + "\" held " + (value.isNull() ? "nothing" : value.toString()) +
                         ", not a list; it starts again as an empty list");
    rt::ArrayPtr fresh = rt::Array::make();
    // Stored before it is returned, so the next call finds this list instead of starting another,
    // and the caller's additions are not lost.
    ScriptSaving::setGameAttribute(LEVELS_COMPLETED, rt::Dynamic(fresh));
    return fresh;
}

void GameAttributes::repairNumber(const std::string& name) {
    using com::tessary::behavior::ScriptSaving;
    const rt::Dynamic value = ScriptSaving::getGameAttribute(name);
    if (value.isNull() || value.isInt() || value.isFloat()) return;
    double number = 0;
    bool read = false;
    if (value.isString()) {
        const std::string& text = value.stringValue();
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        // The whole text must be a finite number: "12" is read as 12, "12abc" stops at the "a" and
        // becomes 0. The empty text needs its own test, because there the end mark is reached
        // without reading a digit.
        read = !text.empty() && end && *end == '\0' && std::isfinite(d);
        if (read) number = d;
    }
    RT_TRACE(kClass, "Game attribute \"" + name + "\" held " + value.toString() + ", not a number; it is " +
                         (read ? "read as " + rt::Dynamic(number).toString() : std::string("0 again")));
    ScriptSaving::setGameAttribute(name, rt::Dynamic(number));
}

bool GameAttributes::hasCompleted(int marker) {
    return com::tessary::utils::Utils::contains(levelsCompleted(), rt::Dynamic(marker));
}

}  // namespace scripts::support
