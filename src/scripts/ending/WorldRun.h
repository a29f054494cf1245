#pragma once
// The short runs after a world's treasure scene: the hero runs in, the
// place reacts, the hero strikes a pose and the next world follows with
// its music already on (scene 109 goes on to the arrival without music).
// Every timeline hangs off the opening's loop over the heroes; Skip leaves
// at once.

#include <memory>

namespace com::tessary::behavior {
class Script;
}
namespace com::tessary::models {
class Actor;
}

namespace scripts::ending {

class WorldRun {
public:
    WorldRun() = delete;

    using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;

    // Scenes 44, 59 and 109.
    static void start(com::tessary::behavior::Script& self, int sceneID);
    static void skip(com::tessary::behavior::Script& self, int sceneID);

    // The camera, the 759s on top (44, 59) and the frame with its skip
    // button.
    static void frame(int sceneID);
    // The hero set running right.
    static void run(const ActorPtr& hero);
    // The last switch of the scene and the next world's music inside its
    // fade-out.
    static void leave(int sceneID);

    static constexpr int HERO = 603;
};

}  // namespace scripts::ending
