#pragma once
// Progress markers in "Levels Completed List" (the intro seen, the Sand
// intro played, the ending watched): added once, never twice. A list that
// is not a list is replaced (and traced) first. Nothing is saved here: the
// next save of the game attributes carries the marker.

namespace scripts::story {

class ProgressMark {
public:
    ProgressMark() = delete;

    static void markOnce(int marker);

    static constexpr int INTRO_SEEN = 0;
    static constexpr int SAND_INTRO_PLAYED = 1004;
    static constexpr int ENDING_SEEN = 1003;
};

}  // namespace scripts::story
