#pragma once
// Touch input: always reported on this platform, one event per finger.

namespace fw {

class Multitouch {
public:
    static constexpr int NONE = 0, GESTURE = 1, TOUCH_POINT = 2;
    static constexpr bool supportsTouchEvents = true;
    static int& inputMode() {
        static int mode = TOUCH_POINT;
        return mode;
    }
};

}  // namespace fw
