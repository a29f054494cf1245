/*
 * Turns a record into the single line that failure messages show. Time, kind and any action come
 * first for every record, then a branch on the kind adds the fields that kind fills; a kind
 * without a branch, such as "exit", ends after the common part.
 */
#include "support/bench/BenchRecord.h"

#include <cstdio>
#include <sstream>

namespace testsupport {

namespace {

// Default stream formatting gives 0.5 as "0.5" where std::to_string would give "0.500000"; beyond
// six significant digits the value is rounded.
std::string num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

}  // namespace

std::string BenchTransition::text() const {
    if (kind.empty()) return "none";
    std::string out = kind + " " + num(seconds) + " s";
    // A colour of 0 prints as 0x00000000 without the mark, which keeps it apart from the opaque
    // black default.
    if (colour) out += " colour " + hex(*colour) + (*colour == 0xFF000000u ? " (default)" : "");
    return out;
}

std::string BenchRecord::text() const {
    std::string out = std::to_string(time) + " ms " + kind;
    if (!action.empty()) out += " " + action;
    if (kind == "sound") {
        out += " channel " + std::to_string(channel);
        // A channel with no sound keeps id -1, and then only its number is printed.
        if (id >= 0) out += " sound " + std::to_string(id) + " \"" + name + "\"";
        if (action == "volume") out += " to " + value.toString();
        // The prefix test takes in "fade", "fade in" and "fade out"; only plain "fade" carries a
        // target volume.
        if (action.rfind("fade", 0) == 0) out += " over " + num(seconds) + " s" + (action == "fade" ? " to " + value.toString() : "");
    } else if (kind == "attribute") {
        out += " \"" + name + "\" = " + value.toString();
    } else if (kind == "save") {
        out += " slot \"" + name + "\" " + (ok ? "written" : "failed") + ": " + value.toString();
    } else if (kind == "switch") {
        out += (reload ? " reload of " : " to ") + std::string("scene ") + std::to_string(id) + ", leave " + leave.text() +
               ", enter " + enter.text();
    } else if (kind == "actor") {
        out += " type " + std::to_string(id) + " at " + num(x) + "," + num(y) + " layer " + std::to_string(layer);
    } else if (kind == "message") {
        // A negative id means the message went to the scene and not to an actor.
        out += " \"" + name + "\" to " + (id < 0 ? std::string("the scene") : "actor " + std::to_string(id));
        if (!behaviour.empty()) out += " behaviour \"" + behaviour + "\"";
        if (value.isObject()) out += " with " + value.toString();
    } else if (kind == "camera") {
        out += " " + num(x) + "," + num(y);
    } else if (kind == "shake") {
        out += " " + value.toString() + " for " + num(seconds) + " s";
    } else if (kind == "fullscreen") {
        out += ok ? " on" : " off";
    } else if (kind == "trace" || kind == "url") {
        out += " " + name;
    }
    return out;
}

}  // namespace testsupport
