#pragma once
// The pointer over the application's windows.

namespace fw {

class Mouse {
public:
    static void hide();
    static void show();
};

}  // namespace fw
