#pragma once
// What tells the five level selects apart: per world the entries (what a
// choice does, where the cursor stands), the moves of the arrows, the
// lowest index the cursor keeps and the scene "Esc" and Back lead to.

#include <climits>
#include <span>
#include <string_view>

namespace scripts::front {

class LevelSelectTables {
public:
    LevelSelectTables() = delete;

    enum class Kind { Results, Intro, Level, WorldEnd, Secret, Back };

    // An entry with `need` -1 is always open; `music` -1 starts none.
    // Back stands at the attributes "Back X", "Back Y", not at (x, y).
    struct Entry {
        int index;
        Kind kind;
        int scene;
        int need;
        int music;
        double x;
        double y;
    };

    // A move's target; STAYS leaves the cursor where it is.
    static constexpr int STAYS = INT_MIN;
    struct Move {
        int from;
        int right;
        int left;
        int up;
        int down;
    };

    struct Member {
        std::string_view className;
        const char* world;
        std::span<const Entry> entries;
        std::span<const Move> moves;
        // "Select Number" below `lowest` becomes `lowest`, above `highest`
        // becomes `highest` (which need not name an entry).
        int lowest;
        int highest;
        int backScene;
    };

    static std::span<const Member> members();
    // Null for a class that is none of them.
    static const Member* forClass(std::string_view className);
    // Null when `index` names no entry of the member.
    static const Entry* entry(const Member& member, double index);
    static const Move* move(const Member& member, double from);
};

}  // namespace scripts::front
