#pragma once
// JSON text to dynamic values and back: objects become records with their
// fields in file order (a repeated name keeps its first place and takes the
// later value), whole numbers that fit 32 bits become Int, other numbers Float.

#include "runtime/Dynamic.h"

#include <string>

namespace fw {

class Json {
public:
    // Invalid text, the empty text included, raises a text error.
    static rt::Dynamic parse(const std::string& text);
    // Records and string-keyed maps become objects, lists arrays; other
    // objects their text form. Floats keep a fraction mark ("3.0").
    static std::string stringify(const rt::Dynamic& value);
};

}  // namespace fw
