#pragma once
// Linear easing: progress unchanged.

#include "runtime/Dynamic.h"

namespace fw {

class Linear {
public:
    // k
    static const rt::Dynamic& easeNone();
};

}  // namespace fw
