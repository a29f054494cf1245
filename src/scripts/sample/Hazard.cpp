#include "scripts/generated/sample/Hazard.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "scripts/sample/SampleScripts.h"
#include "scripts/support/ScriptHandler.h"

// The sample's hazards, a scene behaviour: the player entering the hazard
// region or touching an actor of the hazard group is recycled, and the scene
// reloads behind a fade. In simple physics a move that meets nothing solid
// is not tested against regions, so a free fall into the region is caught by
// comparing boxes each step.

namespace scripts::sample {

namespace {
// Collision listener keys of groups: the group ID plus this.
constexpr int GROUP_KEY = 1000000;
constexpr int PLAYERS_GROUP = 0;
}  // namespace

using support::ScriptHandler;

void Hazard::init() {
    if (auto region = SampleScripts::regionNamed(_HazardRegion)) {
        region_ = region;
        addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Hazard::fall>(*this, "Hazard.fall", 1));
        addActorEntersRegionListener(region, ScriptHandler::listener<&Hazard::entered>(*this, "Hazard.entered"));
    }
    const auto group = _HazardGroup.as<com::tessary::models::actor::Group>();
    const int hazards = group ? group->ID : _HazardGroup.toInt();
    addSceneCollisionListener(GROUP_KEY + PLAYERS_GROUP, GROUP_KEY + hazards,
                              ScriptHandler::listener<&Hazard::touched>(*this, "Hazard.touched"));
}

rt::Dynamic Hazard::entered(std::vector<rt::Dynamic>& args) {
    auto actor = args.empty() ? nullptr : args[0].as<com::tessary::engine::SceneActor>();
    if (SampleScripts::isPlayer(actor)) hurt(actor);
    return rt::Dynamic();
}

rt::Dynamic Hazard::touched(std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    if (!hit) return rt::Dynamic();
    for (const auto& side : {hit->thisActor.lock(), hit->otherActor.lock()}) {
        auto actor = std::dynamic_pointer_cast<com::tessary::engine::SceneActor>(side);
        if (SampleScripts::isPlayer(actor)) hurt(actor);
    }
    return rt::Dynamic();
}

// A player whose box overlaps the hazard region's.
rt::Dynamic Hazard::fall(std::vector<rt::Dynamic>&) {
    auto e = liveEngine();
    auto region = std::dynamic_pointer_cast<com::tessary::models::Actor>(region_.lock());
    if (hurt_ || !e || !region) return rt::Dynamic();
    for (const auto& entry : e->allActors->values()) {
        auto player = std::dynamic_pointer_cast<com::tessary::models::Actor>(entry);
        if (!player || !SampleScripts::isPlayer(player) || player->recycled) continue;
        const bool overlaps = player->getX() < region->getX() + region->getWidth() && region->getX() < player->getX() + player->getWidth() &&
                              player->getY() < region->getY() + region->getHeight() && region->getY() < player->getY() + player->getHeight();
        if (overlaps) {
            hurt(player);
            break;
        }
    }
    return rt::Dynamic();
}

void Hazard::hurt(const com::tessary::engine::SceneActorPtr& player) {
    auto e = liveEngine();
    if (hurt_ || !e || !e->scene) return;
    hurt_ = true;
    e->recycleActor(player);
    SampleScripts::switchWithFade(e->scene->ID);
}

}  // namespace scripts::sample
