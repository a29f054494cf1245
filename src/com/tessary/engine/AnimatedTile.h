#pragma once
// An animated tile of the scene, advanced once per step.

namespace com::tessary::engine {

class AnimatedTile {
public:
    virtual ~AnimatedTile() = default;
    // Elapsed milliseconds; stands still while the game is paused.
    virtual void update(double elapsed) = 0;
    // Its shown frame changed; the tile layers must redraw.
    bool updateSource = false;
};

}  // namespace com::tessary::engine
