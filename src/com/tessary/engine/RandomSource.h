#pragma once
// The uniform random source of the screen shake, injected so runs repeat.

namespace com::tessary::engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number in [0, 1).
    virtual double random() = 0;
};

}  // namespace com::tessary::engine
