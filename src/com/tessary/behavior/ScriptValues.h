#pragma once
// The scripts' value, text and maths functions that need no script or
// actor: truth and number of a dynamic value, random numbers, text order,
// character codes, the escape of non-ASCII text for bitmap fonts, and
// Base64. Script's statics of the same names forward here.

#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace fw {
class ByteArray;
}

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::behavior {

class Script;

class ScriptValues {
public:
    ScriptValues() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // True for the boolean true and for a value whose text is "true".
    static bool asBoolean(const rt::Dynamic& value);
    // null 0, booleans 1 and 0, texts by their leading number (NaN for none).
    static double asNumber(const rt::Dynamic& value);

    // [0, 1), from the run's one random source.
    static double randomFloat();
    // [min, max) of the two bounds.
    static double randomFloatBetween(double low, double high);
    // Both bounds included, in either order.
    static int randomInt(int low, int high);

    // Byte-wise order of the UTF-8 texts.
    static bool strCompareBefore(const std::string& one, const std::string& two);
    static bool strCompareAfter(const std::string& one, const std::string& two);
    // whichWay < 0: before; otherwise after.
    static bool strCompare(const std::string& one, const std::string& two, int whichWay);

    // The character of a printable code (32..126, 160 and up); else "".
    static std::string charFromCharCode(int code);
    // Every non-ASCII character as "~x" and at least four upper-case hex digits.
    static std::string convertToPseudoUnicode(const std::string& text);

    static std::string toBase64(const std::shared_ptr<fw::ByteArray>& bytes);
    // Characters outside the alphabet are skipped.
    static std::shared_ptr<fw::ByteArray> fromBase64(const std::string& text);
};

}  // namespace com::tessary::behavior
