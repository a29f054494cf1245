#pragma once
// No accelerometer on the desktop: readings stay 0.

namespace fw {

class Accelerometer {
public:
    static constexpr bool isSupported = false;
    static double x() { return 0; }
    static double y() { return 0; }
    static double z() { return 0; }
};

}  // namespace fw
