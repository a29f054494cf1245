#pragma once
// A playthrough: the input of a run as data, per engine step, read from a
// JSON file beside the content it plays:
//
//   {"steps": 700,
//    "input": [{"step": 0, "hold": ["Right"]},
//              {"step": 90, "hold": ["Up"], "release": ["Right"]},
//              {"step": 300, "click": [568, 320]}]}
//
// "steps" is how many steps it lasts; each entry holds (presses) and
// releases controls at the start of its step (0 is the first step of the
// run) and clicks the left button at a point of the screen (scaled pixels, as
// Input's mouse):
// pressed in that step, released in the next. The script bench and the
// program's --play feed it to Input the same way.

#include "runtime/Dynamic.h"

#include <string>
#include <vector>

namespace com::tessary::io {

class Playthrough {
public:
    struct Click {
        double x = 0;
        double y = 0;
    };
    struct Entry {
        int step = 0;
        std::vector<std::string> hold;
        std::vector<std::string> release;
        std::vector<Click> clicks;
    };

    // Text that is no playthrough raises a text error naming `source`
    // and what is wrong (an entry's index, a missing or bad field).
    static Playthrough parse(const std::string& text, const std::string& source);
    // The same for a file; a file that cannot be read names itself.
    static Playthrough read(const std::string& path);
    // The entries of an "input" list, in step order (a road's segments
    // hold them too); `source` as for parse.
    static std::vector<Entry> parseInput(const rt::Dynamic& list, const std::string& source);

    // Presses, releases and clicks what step `step` holds, through Input's
    // statics, and releases the clicks of the step before.
    void apply(int step) const;

    int steps = 0;
    // In step order; several entries may share a step.
    std::vector<Entry> input;
};

}  // namespace com::tessary::io
