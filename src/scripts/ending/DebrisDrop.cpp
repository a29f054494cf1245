/*
 * Walks a fixed table of four pieces, creates each at its row's height and lets it fall at a drawn
 * speed instead of under gravity.
 */
#include "scripts/ending/DebrisDrop.h"

#include "scripts/story/StoryVerbs.h"

#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"

namespace scripts::ending {

namespace {

struct Piece {
    int type;
    double y;
    int slowest;
    int fastest;
};
constexpr Piece pieces[] = {{1030, -30, 12, 20}, {1028, -53, 10, 17}, {1046, -83, 10, 16}, {1048, -93, 10, 16}};

}  // namespace

void DebrisDrop::dropFour() {
    using com::tessary::behavior::ScriptValues;
    const int width = com::tessary::behavior::ScriptScenes::getSceneWidth();
    for (const Piece& p : pieces) {
        // The margin is kept at both sides: a scene 320 wide gives a draw between 20 and 300.
        const int x = ScriptValues::randomInt(MARGIN, width - MARGIN);
        const int speed = ScriptValues::randomInt(p.slowest, p.fastest);
        if (auto piece = story::StoryVerbs::create(p.type, x, p.y)) {
            // Otherwise gravity would add to the drawn speed and the row's range would not hold.
            piece->setIgnoreGravity(true);
            piece->setYVelocity(speed);
        }
    }
}

}  // namespace scripts::ending
