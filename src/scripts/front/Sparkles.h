#pragma once
// Sparkles scattered over a Golden-world screen while it runs: one with
// animation "1" every 1200 ms and one with "0" every 1900 ms, at a random
// top-left corner (x from 40 to `xHigh`, then y from 40 to 160, both ends
// included). The scene never removes them; their own type decides.

namespace scripts::front {

class Sparkles {
public:
    Sparkles() = delete;

    static void start(int xHigh);

    static constexpr int TYPE = 497;
};

}  // namespace scripts::front
