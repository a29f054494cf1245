#pragma once
// A road: one leg of the game played from its start, as data made of the
// scenes it passes through in order, each with the input played from that
// scene's first step:
//
//   {"marks": [0, 1, 2],
//    "segments": [{"scene": 12}, {"scene": 13}, {"scene": 14},
//                 {"scene": 2, "input": [{"step": 120, "hold": ["Enter"]},
//                                        {"step": 122, "release": ["Enter"]}]},
//                 {"scene": 4, "play": "../levels/grass-level-01.json"},
//                 {"scene": 16, "steps": 10}]}
//
// A segment's input is its own "input" (a playthrough's entries) or the
// playthrough file "play" names (relative to the road's file), whose
// "scene" must be the segment's and whose "leadsTo" the next segment's:
// a level's layout change needs only its own playthrough recorded anew.
// A "play" file that is not there yet makes the segment pending: the leg
// is played up to that scene and ends there. The last segment's "steps"
// say how long the leg stays in it before it ends (a quit of the game).
// "marks" is what the save slot's "Levels Completed List" holds when the
// leg starts, as the legs before it leave it.

#include "com/tessary/io/Playthrough.h"

#include <string>
#include <vector>

namespace com::tessary::io {

class Road {
public:
    struct Segment {
        int scene = 0;
        // Steps from the scene's first step; `input.steps` bounds it.
        Playthrough input;
        // The playthrough file, as the road names it; empty: inline input.
        std::string play;
        bool pending = false;
    };

    // Text that is no road raises a text error naming `source` and what is
    // wrong; "play" files are looked for in `folder`.
    static Road parse(const std::string& text, const std::string& source, const std::string& folder);
    static Road read(const std::string& path);
    // Whether the file holds a road rather than a plain playthrough (it
    // has "segments"); false for a file that cannot be read or parsed.
    static bool isRoad(const std::string& path);

    // The file's name without its folder and extension.
    std::string name;
    std::vector<double> marks;
    std::vector<Segment> segments;
    // Steps the leg stays in its last scene.
    int lastSteps = 0;

    // The index of the first pending segment, or the count of segments.
    std::size_t playableEnd() const;
    // The scene ids the leg passes through, up to its first pending one.
    std::vector<int> scenes() const;
};

}  // namespace com::tessary::io
