/*
 * Turns JSON text into input entries sorted by step and replays them into Input. read loads a file
 * for parse, which checks the step count and leaves the list to parseInput. apply remembers
 * nothing between calls and finds its work by comparing step numbers. The caller therefore has to
 * call it for each step in turn, or presses and mouse releases are missed.
 */
#include "com/tessary/io/Playthrough.h"

#include "com/tessary/Input.h"
#include "com/tessary/io/JsonObjectFile.h"
#include "runtime/Array.h"
#include "runtime/Record.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace com::tessary::io {

namespace {

constexpr double MAX_STEP = std::numeric_limits<int>::max();

[[noreturn]] void refuse(const std::string& source, const std::string& what) { JsonObjectFile::refuse("Playthrough " + source, what); }

int stepNumber(const rt::Dynamic& v, const std::string& source, const std::string& what) {
    if (!v.isInt() && !v.isFloat()) refuse(source, what + " is not a number");
    const double d = v.isInt() ? v.intValue() : v.floatValue();
    // Written as !(d >= 0) so that NaN is refused too. The upper bound keeps the cast to int
    // defined: 3.0 gives 3, while 2.5 and -1 are refused.
    if (!(d >= 0) || d > MAX_STEP || std::floor(d) != d) refuse(source, what + " is not a whole number of steps from 0");
    return static_cast<int>(d);
}

std::vector<std::string> controls(const rt::RecordPtr& entry, const std::string& field, const std::string& source,
                                  const std::string& where) {
    std::vector<std::string> out;
    // A missing field is an empty list; a field that is there must be a list of non-empty strings.
    if (!entry->hasField(field)) return out;
    auto list = entry->field(field).asArray();
    if (!list) refuse(source, where + " \"" + field + "\" is not a list of control names");
    for (const rt::Dynamic& name : list->items()) {
        if (!name.isString() || name.stringValue().empty()) refuse(source, where + " \"" + field + "\" holds something that is no control name");
        out.push_back(name.stringValue());
    }
    return out;
}

}  // namespace

Playthrough Playthrough::parse(const std::string& text, const std::string& source) {
    const rt::RecordPtr root = JsonObjectFile::parseObject(text, "Playthrough " + source);
    Playthrough p;
    if (!root->hasField("steps")) refuse(source, "no \"steps\"");
    p.steps = stepNumber(root->field("steps"), source, "\"steps\"");
    if (root->hasField("input")) p.input = parseInput(root->field("input"), source);
    return p;
}

std::vector<Playthrough::Entry> Playthrough::parseInput(const rt::Dynamic& input, const std::string& source) {
    std::vector<Entry> out;
    auto list = input.asArray();
    if (!list) refuse(source, "\"input\" is not a list");
    for (int i = 0; i < list->length(); ++i) {
        const std::string where = "input entry " + std::to_string(i);
        auto entry = list->items()[static_cast<std::size_t>(i)].as<rt::Record>();
        if (!entry) refuse(source, where + " is not an object");
        if (!entry->hasField("step")) refuse(source, where + " has no \"step\"");
        // A misspelt field would otherwise be dropped silently and its input never played.
        for (const std::string& name : entry->fields())
            if (name != "step" && name != "hold" && name != "release" && name != "click")
                refuse(source, where + " has an unknown field \"" + name + "\"");
        Entry e;
        e.step = stepNumber(entry->field("step"), source, where + " \"step\"");
        e.hold = controls(entry, "hold", source, where);
        e.release = controls(entry, "release", source, where);
        if (entry->hasField("click")) {
            auto at = entry->field("click").asArray();
            if (!at || at->length() != 2 || !at->items()[0].isNumeric() || !at->items()[1].isNumeric())
                refuse(source, where + " \"click\" is not [x, y]");
            // An entry holds at most one click; two clicks in a step need two entries.
            e.clicks.push_back({at->items()[0].toFloat(), at->items()[1].toFloat()});
        }
        out.push_back(std::move(e));
    }
    // Stable, so entries sharing a step keep their file order. Sorting comes after the checks, so
    // the index in a message is the one in the file.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.step < b.step; });
    return out;
}

Playthrough Playthrough::read(const std::string& path) {
    return parse(JsonObjectFile::readText(path, "Playthrough " + path), path);
}

void Playthrough::apply(int step) const {
    for (const Entry& e : input) {
        // A click at step 300 goes down in apply(300) and up in apply(301). Sorted order puts the
        // entries of step 300 first, so the button is up before a click of step 301 presses it
        // again.
        if (e.step == step - 1 && !e.clicks.empty()) Input::onMouseUp(nullptr);
        if (e.step != step) continue;
        // As a player's keys: heard once, in this step.
        for (const std::string& control : e.release) Input::typeKey(control, false);
        // Holds come after releases, so a control named in both lists of an entry ends with its
        // press.
        for (const std::string& control : e.hold) Input::typeKey(control, true);
        for (const Click& c : e.clicks) {
            Input::mouseX = c.x;
            Input::mouseY = c.y;
            Input::onMouseDown(nullptr);
        }
    }
}

}  // namespace com::tessary::io
