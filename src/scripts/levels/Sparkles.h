#pragma once
// Sparkles that appear at random inside the view's top-left 288-pixel
// square, from scene timers, as some levels show them.

#include <string>

namespace scripts::levels {

class Sparkles {
public:
    Sparkles() = delete;

    // One sparkle on the front layer showing `animation`.
    static void spawn(const std::string& animation);
    // Scene timers: a "1" sparkle every 800 ms and a "0" one every 1300 ms,
    // each first one interval after the call.
    static void startSpawning();

    static constexpr int SPARKLE = 497;
    static constexpr int SQUARE = 288;
};

}  // namespace scripts::levels
