#pragma once
// What every story scene opens with: the camera on the scene's middle, and
// the frame along the picture's edges (two bars, two side masks and, when
// asked, the skip button), all on the front layer in that order.

namespace scripts::story {

class StoryFrame {
public:
    StoryFrame() = delete;

    static void prologue();
    static void build(bool withSkip);

    static constexpr int BAR = 663;
    static constexpr int MASK = 1314;
    static constexpr int SKIP = 598;
};

}  // namespace scripts::story
