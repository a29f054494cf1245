#pragma once
// A box of text. The HTML form understands only <font color='#rrggbb'>
// and <br>, which is all the frame-rate overlay writes. The renderer does
// not draw glyphs yet; the field keeps its text and size.

#include "framework/display/DisplayObject.h"
#include "framework/text/TextFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class TextField : public DisplayObject {
public:
    TextField();

    struct Run {
        std::string text;
        std::uint32_t color;
        bool lineBreak = false;
    };

    std::string get_text() const { return text_; }
    std::string set_text(const std::string& t);
    std::string get_htmlText() const { return html_; }
    std::string set_htmlText(const std::string& h);
    // The text split into coloured runs and line breaks.
    const std::vector<Run>& runs() const { return runs_; }

    std::shared_ptr<TextFormat> get_defaultTextFormat() const { return format_; }
    std::shared_ptr<TextFormat> set_defaultTextFormat(const std::shared_ptr<TextFormat>& f);
    bool get_multiline() const { return multiline_; }
    bool set_multiline(bool v) { return multiline_ = v; }
    bool get_selectable() const { return selectable_; }
    bool set_selectable(bool v) { return selectable_ = v; }
    bool get_wordWrap() const { return wordWrap_; }
    bool set_wordWrap(bool v) { return wordWrap_ = v; }

    double get_width() override { return boxWidth_ * std::abs(get_scaleX()); }
    double set_width(double v) override { return boxWidth_ = v; }
    double get_height() override { return boxHeight_ * std::abs(get_scaleY()); }
    void sizeInParent(double& width, double& height) override {
        width = get_width();
        height = get_height();
    }
    double set_height(double v) override { return boxHeight_ = v; }
    void localBounds(Bounds& out, bool withStrokes) override;

private:
    std::string text_, html_;
    std::vector<Run> runs_;
    std::shared_ptr<TextFormat> format_;
    bool multiline_ = false, selectable_ = true, wordWrap_ = false;
    double boxWidth_ = 100, boxHeight_ = 100;
};

}  // namespace fw
