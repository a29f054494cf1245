/*
 * Paints pictures onto a Canvas in scale-1 units; discs and hills convert to device pixels
 * themselves through the canvas scale, and the rest goes through fill and gradient. The caller
 * runs check first, so that unknown keys, figures, poses and facings are reported, since the
 * drawing code takes an unknown figure for a person. A sprite goes from figure to shape and then,
 * if it has text, to label on top. Later paint covers earlier paint, so the order of the calls
 * makes outlines, hair and strips. No state is kept between calls.
 */
#include "bkcontent/Painter.h"

#include "bkcontent/PixelFont.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bkcontent {

namespace {

// The fallback is returned as it stands, so it must carry its own alpha; a colour from the
// description is made opaque here.
std::uint32_t color(const Node& p, const std::string& key, std::uint32_t fallback) {
    return p.has(key) ? Canvas::opaque(p.at(key).asColor()) : fallback;
}

void disc(Canvas& c, double cx, double cy, double r, std::uint32_t argb) {
    const double s = c.scale();
    for (int j = static_cast<int>((cy - r) * s); j <= static_cast<int>((cy + r) * s); ++j)
        for (int i = static_cast<int>((cx - r) * s); i <= static_cast<int>((cx + r) * s); ++i) {
            // A pixel belongs to the disc when its centre does, hence the half: at scale 2, column
            // 8 has its centre at 4.25, which is 3.75 from cx = 8 and so inside r = 4.
            const double dx = (i + 0.5) / s - cx, dy = (j + 0.5) / s - cy;
            if (dx * dx + dy * dy <= r * r) c.pixel(i, j, argb);
        }
}

}  // namespace

void Painter::check(const Node& p, const std::string& kind) {
    if (!p.isObject()) p.fail("expected a picture object");
    for (const auto& key : p.keys()) {
        bool ok = key == "color";
        if (kind == "tile") ok = ok || key == "border" || key == "top";
        if (kind == "figure") ok = ok || key == "figure" || key == "accent" || key == "pose" || key == "facing" || key == "label";
        if (kind == "background") ok = ok || key == "gradient" || key == "hills";
        if (!ok) p.failAt(key, "unknown field of a " + kind + " picture");
    }
    // The results are dropped; the calls are made for the errors they raise on a malformed value.
    if (p.has("color")) p.at("color").asColor();
    if (p.has("label")) p.at("label").asString();
    if (kind == "figure") {
        // The defaults here and in the next checks are those shape uses, so an absent key passes;
        // change them in both places.
        const std::string f = p.stringOr("figure", "box");
        if (f != "person" && f != "box" && f != "spikes" && f != "ball") p.failAt("figure", "unknown figure " + f);
        const std::string pose = p.stringOr("pose", "stand");
        if (pose != "walk" && pose != "jump" && pose != "stand") p.failAt("pose", "unknown pose " + pose);
        const std::string facing = p.stringOr("facing", "right");
        if (facing != "left" && facing != "right") p.failAt("facing", "expected \"left\" or \"right\"");
    }
    if (kind == "background" && p.has("gradient")) {
        Node g = p.at("gradient");
        if (g.size() != 2) g.fail("expected two colours");
        g.at(0).asColor();
        g.at(1).asColor();
    }
}

void Painter::tile(Canvas& c, const Node& p, double x, double y, double w, double h, int frame, int frames) {
    std::uint32_t fill = color(p, "color", 0xFF808080u);
    // Runs from 0.8 on the first frame to 1.2 on the last, so three frames give 0.8, 1.0 and 1.2.
    // The test keeps a single frame from dividing by zero.
    if (frames > 1) fill = Canvas::shade(fill, 0.8 + 0.4 * frame / (frames - 1));
    // Derived from the fill after its frame shading, so a default border changes with the
    // animation while a given one stays constant.
    const std::uint32_t border = color(p, "border", Canvas::shade(fill, 0.65));
    const double b = std::max(1.0, w / 16.0);
    c.fill(x, y, w, h, border);
    c.fill(x + b, y + b, w - 2 * b, h - 2 * b, fill);
    // A few darker specks so repeated tiles read as a surface.
    c.fill(x + w * 0.25, y + h * 0.55, w / 8, h / 8, Canvas::shade(fill, 0.85));
    c.fill(x + w * 0.65, y + h * 0.3, w / 8, h / 8, Canvas::shade(fill, 0.85));
    // Painted last, over the border and fill of the top quarter.
    if (p.has("top")) c.fill(x, y, w, h / 4, color(p, "top", fill));
}

namespace {

// Lines of text centred in the frame, in the tool's glyphs as large as fit
// (at most one pixel per glyph pixel, at least half of one), in black or
// white, whichever stands out from the body colour.
void label(Canvas& c, const std::string& text, double x, double y, double w, double h, std::uint32_t body) {
    // Starts with one line, so text without a line break still has somewhere to go; blank lines
    // count towards the height.
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\n') lines.emplace_back();
        else lines.back() += ch;
    }
    std::size_t longest = 0;
    for (const auto& l : lines) longest = std::max(longest, l.size());
    if (longest == 0) return;
    const double cellW = PixelFont::WIDTH + 1, cellH = PixelFont::HEIGHT + 1;
    // A glyph cell is 6 by 8 with its gap, and the last gap is not counted. In a frame 32 wide,
    // ten characters need 59 units and get 30 / 59 = 0.508; eleven need 65, get 0.46 and are not
    // drawn.
    const double size = std::min({1.0, (w - 2) / (cellW * static_cast<double>(longest) - 1),
                                  (h - 2) / (cellH * static_cast<double>(lines.size()) - 1)});
    if (size < 0.5) return;
    const double r = (body >> 16) & 0xFF, g = (body >> 8) & 0xFF, b = body & 0xFF;
    // Weighted brightness of the body: the default 0x3366CC gives about 98, below 140, so its ink
    // is white.
    const std::uint32_t ink = 0.3 * r + 0.59 * g + 0.11 * b > 140 ? 0xFF101010u : 0xFFFFFFFFu;
    const double blockH = (cellH * static_cast<double>(lines.size()) - 1) * size;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const double lineW = (cellW * static_cast<double>(lines[li].size()) - 1) * size;
        const double lx = x + (w - lineW) / 2, ly = y + (h - blockH) / 2 + static_cast<double>(li) * cellH * size;
        for (std::size_t k = 0; k < lines[li].size(); ++k) {
            // The cast keeps bytes above 127 from becoming negative codes. A code without a glyph
            // has no rows and leaves a blank cell.
            const auto glyph = PixelFont::glyph(static_cast<unsigned char>(lines[li][k]));
            for (std::size_t row = 0; row < glyph.size(); ++row)
                for (std::size_t col = 0; col < glyph[row].size(); ++col)
                    if (glyph[row][col] == '#')
                        c.fill(lx + (static_cast<double>(k) * cellW + static_cast<double>(col)) * size,
                               ly + static_cast<double>(row) * size, size, size, ink);
        }
    }
}

}  // namespace

void Painter::figure(Canvas& c, const Node& p, double x, double y, double w, double h, int frame, int frames) {
    shape(c, p, x, y, w, h, frame, frames);
    // The fallback must equal the default body colour in shape, or the ink would be chosen against
    // a colour that was not painted.
    if (p.has("label")) label(c, p.at("label").asString(), x, y, w, h, color(p, "color", 0xFF3366CCu));
}

void Painter::shape(Canvas& c, const Node& p, double x, double y, double w, double h, int frame, int frames) {
    const std::string kind = p.stringOr("figure", "box");
    const std::uint32_t body = color(p, "color", 0xFF3366CCu);
    const std::uint32_t accent = color(p, "accent", Canvas::shade(body, 0.6));
    if (kind == "box") {
        c.fill(x, y, w, h, accent);
        c.fill(x + 2, y + 2, w - 4, h - 4, body);
        return;
    }
    if (kind == "ball") {
        disc(c, x + w / 2, y + h / 2, std::min(w, h) / 2, accent);
        disc(c, x + w / 2, y + h / 2, std::min(w, h) / 2 - 2, body);
        return;
    }
    if (kind == "spikes") {
        // About one spike per 8 units, then stretched to fill the width: w = 30 gives 3 spikes of
        // 10.
        const int n = std::max(1, static_cast<int>(w / 8));
        const double sw = w / n;
        for (int k = 0; k < n; ++k)
            for (double row = 0; row < h; row += 1) {
                // Half the spike's width at this row, zero at the tip; the extra 0.5 in the fill
                // keeps the tip row from vanishing.
                const double half = sw / 2 * (row / h);
                c.fill(x + k * sw + sw / 2 - half, y + row, 2 * half + 0.5, 1, row < h * 0.2 ? accent : body);
            }
        return;
    }
    // A person: head, body, arms, legs, drawn facing right and mirrored
    // about the frame's centre to face left. Standing breathes (the upper
    // body sinks a pixel), walking swings the legs and arms, jumping tucks
    // the legs more in each frame.
    const std::string pose = p.stringOr("pose", "stand");
    const double dir = p.stringOr("facing", "right") == "left" ? -1 : 1;
    // Divided by frames, not frames - 1, so the cycle closes: four frames stand at 0, 90, 180 and
    // 270 degrees, and the first follows the last smoothly.
    const double t = frames > 0 ? 2 * M_PI * frame / frames : 0;
    const double cx = x + w / 2;
    // A rectangle given by its left edge relative to the centre when facing right.
    auto part = [&](double dx, double top, double pw, double ph, std::uint32_t argb) {
        // Mirroring turns the right edge into the left one, so the width is subtracted too: with
        // cx = 16, dx = 2 and pw = 5, the part covers 18 to 23, or 9 to 14 facing left.
        c.fill(dir > 0 ? cx + dx : cx - dx - pw, top, pw, ph, argb);
    };
    const double head = w * 0.34;
    const double sink = pose == "stand" && frame % 2 == 1 ? 1 : 0;
    const double top = y + sink;
    disc(c, cx, top + head / 2 + 1, head / 2, Canvas::opaque(0xF0C8A0));
    part(-head / 2, top + 1, head, head * 0.3, accent);                 // hair
    part(-head / 2, top + 1, head * 0.3, head * 0.7, accent);           // hair down the back
    part(head * 0.15, top + head * 0.45, std::max(1.0, w / 12), std::max(1.0, w / 12), Canvas::opaque(0x202020));  // eye
    // The body loses the height that the head sank, so the legs start at the same place in both
    // breathing frames.
    const double bodyTop = top + head + 1, bodyH = h * 0.38 - sink;
    part(-w * 0.22, bodyTop, w * 0.44, bodyH, body);
    const double lift = pose == "jump" ? -h * 0.15 : 0;
    // Added to one arm and subtracted from the other, so they move in opposition, as the legs do
    // with swing below.
    const double armSwing = pose == "walk" ? std::sin(t) * h * 0.05 : 0;
    part(-w * 0.34, bodyTop + 2 + lift + armSwing, w * 0.1, bodyH * 0.8, Canvas::shade(body, 0.8));
    part(w * 0.24, bodyTop + 2 + lift - armSwing, w * 0.1, bodyH * 0.8, body);
    const double legTop = bodyTop + bodyH, legH = y + h - legTop;
    const double swing = pose == "walk" ? std::sin(t) * w * 0.15 : 0;
    // Grows from 0.25 to 0.45 of the leg's length over the frames. The front leg and its foot rise
    // by half as much, so the two legs differ.
    const double tuck = pose == "jump" ? legH * (0.25 + 0.2 * (frames > 1 ? double(frame) / (frames - 1) : 0)) : 0;
    part(-w * 0.18 + swing, legTop, w * 0.14, legH - tuck, accent);
    part(w * 0.04 - swing, legTop, w * 0.14, legH - tuck * 0.5, accent);
    // A foot pointing the way the person faces.
    part(w * 0.04 - swing, y + h - tuck * 0.5 - std::max(1.0, h / 20), w * 0.22, std::max(1.0, h / 20), accent);
}

void Painter::background(Canvas& c, const Node& p, double w, double h, int frame) {
    // A gradient wins over "color" when both are given.
    if (p.has("gradient")) {
        Node g = p.at("gradient");
        c.gradient(0, 0, w, h, Canvas::opaque(g.at(0).asColor()), Canvas::opaque(g.at(1).asColor()));
    } else {
        c.fill(0, 0, w, h, color(p, "color", 0xFF87CEEBu));
    }
    if (p.has("hills")) {
        const std::uint32_t hill = color(p, "hills", 0xFF3C8C3Cu);
        const double s = c.scale();
        for (int i = 0; i < c.pixelWidth(); ++i) {
            // Each frame moves the sampling point 4 units on, so the hills slide left.
            const double xs = i / s + frame * 4;
            // Two waves, with two and five periods across w, keep the skyline between 0.53 and
            // 0.87 of h from the top.
            const double top = h * (0.7 - 0.12 * std::sin(xs / w * 2 * M_PI * 2) - 0.05 * std::sin(xs / w * 2 * M_PI * 5));
            for (int j = static_cast<int>(top * s); j < c.pixelHeight(); ++j) c.pixel(i, j, hill);
        }
    }
}

}  // namespace bkcontent
