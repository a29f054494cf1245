#pragma once
// Character codes and the UTF-8 texts the engine keeps them in.

#include <string>

namespace com::tessary::utils {

class TextCodes {
public:
    TextCodes() = delete;

    // The one-character UTF-8 text of a code point; "" for a code that is no
    // character (negative, a surrogate, above 0x10FFFF).
    static std::string fromCharCode(int code);
};

}  // namespace com::tessary::utils
