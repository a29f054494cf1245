#pragma once
// What the two temple screens' keyboard menus share: a cursor anchored to
// the screen that follows the actor of the chosen entry's type, placed
// where that entry wants it.

#include <vector>

#include "runtime/Dynamic.h"

namespace scripts::front {

class TempleMenu {
public:
    TempleMenu() = delete;

    static constexpr int CURSOR = 1166;

    // Where the cursor stands by an entry's actor: its centre, its place
    // on screen + (32, 64), or its centre + (16, 8).
    enum class Place { Centre, OnScreen, CentreOffset };

    // The cursor at (64, 80) on the front layer, anchored and on top.
    static void createCursor();
    // Every live actor of `type` in turn writes its place into (x, y), so
    // the last one wins; with none the pair keeps its values.
    static void follow(int type, Place place, double& x, double& y);
    // Every live cursor to (x, y), screen coordinates.
    static void moveCursors(double x, double y);

    static bool pressedNow(const std::vector<rt::Dynamic>& args) { return !args.empty() && args[0].toBool(); }
};

}  // namespace scripts::front
