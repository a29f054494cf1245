/*
 * Builds the chain of scenes a road runs through, each segment with input from its own entry or
 * from a play file. parse checks the segments in order and compares a play file's scene and
 * "leadsTo" with the road. A play file that does not exist marks its segment pending instead of
 * failing, and playableEnd and scenes use that mark to find how far the road goes. read takes the
 * folder for play files from the road's own path.
 */
#include "com/tessary/io/Road.h"

#include "com/tessary/io/JsonObjectFile.h"
#include "framework/system/FileSystem.h"
#include "framework/utils/Json.h"
#include "runtime/Array.h"
#include "runtime/Record.h"

#include <climits>
#include <cmath>
#include <filesystem>

namespace com::tessary::io {

namespace {

[[noreturn]] void refuse(const std::string& source, const std::string& what) { JsonObjectFile::refuse("Road " + source, what); }

// NaN fails the first comparison, and the INT_MAX bound lets intField cast the result to int.
bool wholeNumber(const rt::Dynamic& v, double low) {
    if (!v.isInt() && !v.isFloat()) return false;
    const double d = v.isInt() ? v.intValue() : v.floatValue();
    return d >= low && d <= INT_MAX && std::floor(d) == d;
}

std::string readText(const std::string& path, const std::string& source) { return JsonObjectFile::readText(path, "Road " + source); }

rt::RecordPtr parseObject(const std::string& text, const std::string& source) { return JsonObjectFile::parseObject(text, "Road " + source); }

// A bad value gives the fallback just as a missing one does, so parse checks a field first where
// it wants a fault. Stored values start at 0, so a fallback of -1 cannot be mistaken for one.
int intField(const rt::RecordPtr& r, const std::string& field, int fallback) {
    if (!r->hasField(field) || !wholeNumber(r->field(field), 0)) return fallback;
    const rt::Dynamic v = r->field(field);
    return static_cast<int>(v.isInt() ? v.intValue() : v.floatValue());
}

}  // namespace

Road Road::parse(const std::string& text, const std::string& source, const std::string& folder) {
    const rt::RecordPtr root = parseObject(text, source);
    Road road;
    // "roads/whole.json" gives the name "whole".
    road.name = std::filesystem::path(source).stem().string();
    if (root->hasField("marks")) {
        auto marks = root->field("marks").asArray();
        if (!marks) refuse(source, "\"marks\" is not a list");
        for (const rt::Dynamic& m : marks->items()) {
            if (!m.isNumeric()) refuse(source, "\"marks\" holds something that is no number");
            road.marks.push_back(m.toFloat());
        }
    }
    auto list = root->hasField("segments") ? root->field("segments").asArray() : nullptr;
    // An empty list is refused as well, so the back() calls after the loop have an element.
    if (!list || list->length() == 0) refuse(source, "no \"segments\" list");
    for (int i = 0; i < list->length(); ++i) {
        const std::string where = "segment " + std::to_string(i);
        auto entry = list->items()[static_cast<std::size_t>(i)].as<rt::Record>();
        if (!entry) refuse(source, where + " is not an object");
        for (const std::string& f : entry->fields())
            if (f != "scene" && f != "play" && f != "input" && f != "steps")
                refuse(source, where + " has an unknown field \"" + f + "\"");
        if (!entry->hasField("scene") || !wholeNumber(entry->field("scene"), 0)) refuse(source, where + " has no scene id");
        if (entry->hasField("steps") && !wholeNumber(entry->field("steps"), 0))
            refuse(source, where + " \"steps\" is not a whole number of steps from 0");
        // A play file replaces the segment's input as a whole, so input from the entry would be
        // lost.
        if (entry->hasField("play") && entry->hasField("input")) refuse(source, where + " has both \"play\" and \"input\"");
        Segment s;
        s.scene = intField(entry, "scene", 0);
        s.input.steps = intField(entry, "steps", INT_MAX);
        if (entry->hasField("input")) s.input.input = Playthrough::parseInput(entry->field("input"), source + " " + where);
        if (entry->hasField("play")) {
            if (!entry->field("play").isString() || entry->field("play").stringValue().empty())
                refuse(source, where + " \"play\" is not a file name");
            s.play = entry->field("play").stringValue();
            // Relative to the road's folder: "../plays/a.json" in "roads" becomes "plays/a.json".
            // An absolute name ignores the folder.
            const std::string path = (std::filesystem::path(folder) / s.play).lexically_normal().string();
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) {
                s.pending = true;
            } else {
                const std::string text = readText(path, source + " " + where + " " + s.play);
                const rt::RecordPtr level = parseObject(text, source + " " + where + " " + s.play);
                // A play file without a valid scene gives -1, which no segment has, and is refused
                // here.
                if (intField(level, "scene", -1) != s.scene)
                    refuse(source, where + ": " + s.play + " plays another scene than " + std::to_string(s.scene));
                s.input = Playthrough::parse(text, path);
                // The last segment has no successor, so its "leadsTo" is not looked at.
                if (i + 1 < list->length()) {
                    auto next = list->items()[static_cast<std::size_t>(i + 1)].as<rt::Record>();
                    // The next entry has not been checked yet. If it is bad it counts as -1, which
                    // matches a file without "leadsTo", and the next turn of the loop refuses the
                    // entry itself.
                    const int nextScene = next ? intField(next, "scene", -1) : -1;
                    if (intField(level, "leadsTo", -1) != nextScene)
                        refuse(source, where + ": " + s.play + " leads elsewhere than scene " + std::to_string(nextScene));
                }
            }
        }
        road.segments.push_back(std::move(s));
    }
    // The loop has refused entries that are not objects, so this cast cannot give null.
    auto last = list->items().back().as<rt::Record>();
    if (!last->hasField("steps")) refuse(source, "the last segment has no \"steps\"");
    road.lastSteps = road.segments.back().input.steps;
    return road;
}

// The path is also the source, so it appears in messages and gives the road its name.
Road Road::read(const std::string& path) {
    return parse(readText(path, path), path, std::filesystem::path(path).parent_path().string());
}

// Looks just for the key: a file with "segments": 5 counts as a road here and is refused in parse.
// A std::exception from reading or parsing means false.
bool Road::isRoad(const std::string& path) {
    try {
        auto root = fw::Json::parse(fw::FileSystem::readText(path)).as<rt::Record>();
        return root && root->hasField("segments");
    } catch (const std::exception&) {
        return false;
    }
}

// The index of the first pending segment, which is also how many can be played before it. With
// segments 2 and 4 of 5 pending it is 2; with none pending it is 5.
std::size_t Road::playableEnd() const {
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].pending) return i;
    return segments.size();
}

std::vector<int> Road::scenes() const {
    std::vector<int> out;
    const std::size_t end = playableEnd();
    // Up to and including the pending segment, as the one before it leads into that scene: with
    // segment 2 pending, the scenes of 0, 1 and 2. The size check ends the loop when nothing is
    // pending.
    for (std::size_t i = 0; i < segments.size() && i <= end; ++i) out.push_back(segments[i].scene);
    return out;
}

}  // namespace com::tessary::io
