/*
 * Encodes a single code point as UTF-8, choosing one to four bytes by its size.
 */
#include "com/tessary/utils/TextCodes.h"

namespace com::tessary::utils {

std::string TextCodes::fromCharCode(int code) {
    std::string out;
    // Code 0 passes and gives a string holding one zero byte, which is not the empty string.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return out;
    const auto u = static_cast<unsigned>(code);
    auto byte = [&out](unsigned b) { out.push_back(static_cast<char>(b)); };
    if (u < 0x80) {
        byte(u);
    } else if (u < 0x800) {
        // The lead byte takes the high bits and each following byte 6 more: 0xE9 gives C3 A9.
        byte(0xC0 | (u >> 6));
        byte(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // 0x20AC gives E2 82 AC.
        byte(0xE0 | (u >> 12));
        byte(0x80 | ((u >> 6) & 0x3F));
        byte(0x80 | (u & 0x3F));
    } else {
        byte(0xF0 | (u >> 18));
        byte(0x80 | ((u >> 12) & 0x3F));
        byte(0x80 | ((u >> 6) & 0x3F));
        byte(0x80 | (u & 0x3F));
    }
    return out;
}

}  // namespace com::tessary::utils
