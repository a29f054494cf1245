#pragma once
// How the game ends when a script asks it to quit. The program's ends the
// process at once (FrameworkGameExit); a test's records the request.

namespace com::tessary::engine {

class GameExit {
public:
    virtual ~GameExit() = default;
    virtual void exitGame() = 0;
};

}  // namespace com::tessary::engine
