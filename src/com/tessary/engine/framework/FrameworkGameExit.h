#pragma once
// Quitting ends the application's process at once with code 0: no
// clean-up, no saving.

#include "com/tessary/engine/GameExit.h"

namespace com::tessary::engine {

class FrameworkGameExit final : public GameExit {
public:
    void exitGame() override;
};

}  // namespace com::tessary::engine
