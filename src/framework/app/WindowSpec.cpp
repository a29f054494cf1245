/*
 * Turns a loosely typed configuration record into a WindowSpec. A field that is absent or null
 * leaves the struct's default in place, so a partial record is enough. Nothing is range-checked
 * here: a zero or negative size goes on to the back end as it is.
 */
#include "framework/app/WindowSpec.h"

namespace fw {

WindowSpec WindowSpec::fromRecord(const rt::Record& r) {
    WindowSpec s;
    // The target is written only when the field has a value. A record with just width 800 gives
    // 800 x 0, colorDepth 16 and vsync on.
    auto text = [&](const char* n, std::string& out) {
        if (r.hasField(n) && !r.field(n).isNull()) out = r.field(n).toString();
    };
    auto integer = [&](const char* n, int& out) {
        if (r.hasField(n) && !r.field(n).isNull()) out = r.field(n).toInt();
    };
    auto flag = [&](const char* n, bool& out) {
        if (r.hasField(n) && !r.field(n).isNull()) out = r.field(n).toBool();
    };
    text("title", s.title);
    integer("width", s.width);
    integer("height", s.height);
    // The position needs a flag of its own because 0 is a valid coordinate: x = 0 sets hasX, a
    // missing x leaves it false.
    if (r.hasField("x") && !r.field("x").isNull()) {
        s.hasX = true;
        s.x = r.field("x").toInt();
    }
    if (r.hasField("y") && !r.field("y").isNull()) {
        s.hasY = true;
        s.y = r.field("y").toInt();
    }
    flag("resizable", s.resizable);
    flag("borderless", s.borderless);
    flag("fullscreen", s.fullscreen);
    flag("maximized", s.maximized);
    flag("minimized", s.minimized);
    flag("hidden", s.hidden);
    flag("hardware", s.hardware);
    flag("vsync", s.vsync);
    flag("stencilBuffer", s.stencilBuffer);
    flag("depthBuffer", s.depthBuffer);
    integer("antialiasing", s.antialiasing);
    integer("colorDepth", s.colorDepth);
    integer("background", s.background);
    integer("display", s.display);
    flag("allowHighDPI", s.allowHighDPI);
    flag("alwaysOnTop", s.alwaysOnTop);
    return s;
}

}  // namespace fw
