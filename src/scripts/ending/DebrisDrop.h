#pragma once
// Four pieces of debris dropped from above the scene at random x, each
// with its own speed: the shower before the final boss and the rain after
// it share it. Random numbers are drawn x first, then the speed, piece by
// piece, also for a piece whose type is missing.

namespace scripts::ending {

class DebrisDrop {
public:
    DebrisDrop() = delete;

    static void dropFour();

    static constexpr int MARGIN = 20;
};

}  // namespace scripts::ending
