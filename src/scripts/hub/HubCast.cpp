/*
 * Small stateless helpers shared by the hub's scene, door and introduction. Actors are made
 * through LeavePlay under the hub scene's name, and callers must expect a null result.
 */
#include "scripts/hub/HubCast.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/story/StoryActors.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"

#include <cmath>

namespace scripts::hub {

namespace {
constexpr int CONTROLS[] = {486, 488, 490, 612, 1083, 1085, 1087};
}

HubCast::ActorPtr HubCast::create(int actorType, double x, double y, int layerOrder) {
    return levels::LeavePlay::create("SceneEvents_73", actorType, x, y, layerOrder);
}

HubCast::ActorPtr HubCast::placePlayer(double x, double y) {
    auto player = create(PLAYER, x, y, com::tessary::behavior::Script::FRONT);
    // Switched off right after creation, so this player's own camera behaviour does not compete
    // with the one in use.
    if (player) player->disableBehavior("Camera Follow Player");
    return player;
}

void HubCast::showControls(bool shown) {
    for (int type : CONTROLS)
        story::StoryActors::eachLive(type, [shown](const ActorPtr& control) {
            if (shown)
                control->enableActorDrawing();
            else
                control->disableActorDrawing();
        });
}

// Adding a half before the floor sends 10.5 to 11 and -2.5 to -2, where std::round would give -3.
double HubCast::rounded(double value) { return std::floor(value + 0.5); }

}  // namespace scripts::hub
