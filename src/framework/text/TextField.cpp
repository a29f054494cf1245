/*
 * Keeps a text in three forms: the string as given, the plain text and the coloured runs. Both
 * setters rebuild the runs from scratch, taking the default format's colour at that moment, so a
 * format set later leaves existing runs as they are.
 */
#include "framework/text/TextField.h"

#include "runtime/ClassBuilder.h"

#include <cmath>

namespace fw {

TextField::TextField() : format_(std::make_shared<TextFormat>()) {}

std::string TextField::set_text(const std::string& t) {
    text_ = t;
    // Markup in plain text is not parsed; the whole text is one run, even when empty.
    html_ = t;
    runs_.clear();
    runs_.push_back({t, format_->color});
    return text_;
}

std::shared_ptr<TextFormat> TextField::set_defaultTextFormat(const std::shared_ptr<TextFormat>& f) {
    // The field keeps its own copy, so later changes to the caller's format don't reach it; null
    // keeps the current format.
    if (f) format_ = std::make_shared<TextFormat>(*f);
    return format_;
}

std::string TextField::set_htmlText(const std::string& h) {
    html_ = h;
    runs_.clear();
    text_.clear();
    // A stack of open font colours, with the default at the bottom, so back() is valid throughout.
    std::vector<std::uint32_t> colors{format_->color};
    std::string pending;
    // Must run before a colour change or break, so the gathered text gets the colour it was
    // written under.
    auto flush = [&] {
        if (!pending.empty()) runs_.push_back({pending, colors.back()});
        text_ += pending;
        pending.clear();
    };
    std::size_t i = 0;
    while (i < h.size()) {
        if (h[i] != '<') {
            pending += h[i++];
            continue;
        }
        std::size_t close = h.find('>', i);
        if (close == std::string::npos) {
            // A '<' that is never closed is kept as text, with all that follows it.
            pending += h.substr(i);
            break;
        }
        std::string tag = h.substr(i + 1, close - i - 1);
        i = close + 1;
        if (tag == "br" || tag == "br/" || tag == "br /") {
            flush();
            runs_.push_back({"", colors.back(), true});
            text_ += '\n';
        } else if (tag.rfind("font", 0) == 0) {
            flush();
            std::uint32_t c = colors.back();
            // Needs six characters after the '#'; otherwise the enclosing colour carries on.
            if (auto p = tag.find('#'); p != std::string::npos && p + 7 <= tag.size()) {
                c = static_cast<std::uint32_t>(std::stoul(tag.substr(p + 1, 6), nullptr, 16));
            }
            // Pushed even when unchanged, so that each closing tag pops its own entry.
            colors.push_back(c);
        } else if (tag == "/font") {
            flush();
            // A stray closing tag leaves the default colour in place.
            if (colors.size() > 1) colors.pop_back();
        }
    }
    flush();
    return html_;
}

void TextField::localBounds(Bounds& out, bool) {
    // The bounds are the set box from the origin, whatever the text's length.
    out.add(0, 0);
    out.add(boxWidth_, boxHeight_);
}

static const bool registered = rt::ClassBuilder<TextField>("openfl.text.TextField", "openfl.display.DisplayObject")
                                   .method<&TextField::get_text>("get_text")
                                   .method<&TextField::set_text>("set_text")
                                   .method<&TextField::get_htmlText>("get_htmlText")
                                   .method<&TextField::set_htmlText>("set_htmlText")
                                   .method<&TextField::get_defaultTextFormat>("get_defaultTextFormat")
                                   .method<&TextField::set_defaultTextFormat>("set_defaultTextFormat")
                                   .method<&TextField::get_multiline>("get_multiline")
                                   .method<&TextField::set_multiline>("set_multiline")
                                   .method<&TextField::get_selectable>("get_selectable")
                                   .method<&TextField::set_selectable>("set_selectable")
                                   .done();

}  // namespace fw
