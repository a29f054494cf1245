#pragma once
// JSON text to dynamic values and back: objects become records with their
// fields in file order (a repeated name keeps its first place and takes the
// later value), whole numbers that fit 32 bits become Int, other numbers Float.

#include "runtime/Dynamic.h"

#include <string>

namespace fw {

class Json {
public:
    // How deep objects and arrays may nest in configuration, manifests and
    // stored objects (and values in what is written back).
    static constexpr int MAX_DEPTH = 512;

    // Whether the text's objects and arrays nest deeper than `limit`
    // (brackets inside strings do not count). Cheap enough to run before
    // a parse, so that no parser nor value ever holds a deeper tree.
    static bool nestedDeeperThan(const std::string& text, int limit);
    // "nested deeper than 512 levels"
    static std::string depthError(int limit = MAX_DEPTH);

    // Invalid text, the empty text included, or text nested deeper than
    // MAX_DEPTH, raises a text error.
    static rt::Dynamic parse(const std::string& text);
    // Records and string-keyed maps become objects, lists arrays; other
    // objects their text form. Floats keep a fraction mark ("3.0").
    static std::string stringify(const rt::Dynamic& value);
};

}  // namespace fw
