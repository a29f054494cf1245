/*
 * Holds font, size, colour and leading as plain public fields, with no checks on change.
 */
#pragma once
// Character formatting of a text field.

#include "runtime/Object.h"

#include <cstdint>
#include <string>

namespace fw {

class TextFormat : public rt::Object {
public:
    // With every argument defaulted, this is also the default constructor, which a new text field
    // uses.
    TextFormat(std::string font = "_sans", double size = 12, std::uint32_t color = 0, double leading = 0)
        : font(std::move(font)), size(size), color(color), leading(leading) {}
    TextFormat(const rt::Dynamic& font, const rt::Dynamic& size, const rt::Dynamic& color, const rt::Dynamic& bold, const rt::Dynamic& italic,
               const rt::Dynamic& underline, const rt::Dynamic& url, const rt::Dynamic& target, const rt::Dynamic& align,
               const rt::Dynamic& leftMargin, const rt::Dynamic& rightMargin, const rt::Dynamic& indent, const rt::Dynamic& leading);

    std::string font;
    double size;
    // As 0xRRGGBB, the form in which the text field reads its font tags.
    std::uint32_t color;
    double leading;
};

}  // namespace fw
