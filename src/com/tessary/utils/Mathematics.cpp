/*
 * Rounds and limits numbers by plain comparison, keeps no state, and registers its three functions
 * by name during static initialisation.
 */
#include "com/tessary/utils/Mathematics.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"

namespace com::tessary::utils {

std::int32_t Mathematics::round(double value) {
    // toInt drops the fraction, so the half is added away from zero first: 2.5 becomes 3.0 and
    // gives 3, -2.5 gives -3.
    if (value > 0) return rt::Std::toInt(value + 0.5);
    if (value < 0) return rt::Std::toInt(value - 0.5);
    return 0;
}

std::int32_t Mathematics::clamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// A NaN value fails both comparisons and comes back as NaN.
double Mathematics::fclamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

namespace {
const bool registered = rt::ClassBuilder<Mathematics>("com.tessary.utils.Mathematics")
                            .noConstructor()
                            .staticMethod<&Mathematics::round>("round")
                            .staticMethod<&Mathematics::clamp>("clamp")
                            .staticMethod<&Mathematics::fclamp>("fclamp")
                            .done();
}  // namespace

}  // namespace com::tessary::utils
