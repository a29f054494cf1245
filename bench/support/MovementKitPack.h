#pragma once
// What the movement-kit benchmarks read from the game's pack: its files,
// the puff 476 on the bench's own small sprite with its fade and event
// script (so puffs go back to the pool as in the game), and a tally of the
// puffs the steps make.

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace com::tessary::engine {
class SceneActor;
}

namespace bench {

class MovementKitPack {
public:
    // A file of content/game/, parsed.
    static nlohmann::json pack(const std::string& relative);
    // The pack's 476 drawn with sprite 3.
    static nlohmann::json puff();
    // The pack's definitions of the puff's fade (225) and event script.
    static void addPuffBehaviours(nlohmann::json& behaviours);
    // Puffs alive now.
    static int livePuffs();

    // Called after each step: counts the last-created actor once per life
    // when it is a puff.
    void notePuff();
    int puffsMade() const { return made_; }

private:
    const com::tessary::engine::SceneActor* last_ = nullptr;
    int lastLife_ = -1;
    int made_ = 0;
};

}  // namespace bench
