#pragma once
// What the fade-out and the fade-in share: a full-screen cover of one
// colour whose opacity is tweened from one end to the other.

#include "com/tessary/graphics/transitions/Transition.h"

namespace com::tessary::graphics::transitions {

class CoverFade : public Transition {
public:
    void start() override;
    void cleanup() override;

    // ARGB; the top byte is not used.
    std::uint32_t color;
    // The cover; null before start and after cleanup.
    std::shared_ptr<fw::Shape> rect;

protected:
    // Colour null: black. The opacity runs from `fromAlpha` to the other end.
    CoverFade(double duration, std::optional<std::uint32_t> color, const std::string& direction, double fromAlpha);

private:
    double fromAlpha_;
};

}  // namespace com::tessary::graphics::transitions
