#include "scripts/sample/Hazard.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "scripts/sample/SampleScripts.h"

namespace scripts::sample {

namespace {
const com::tessary::behavior::ScriptAttributes attributes{{"Hazard Region", "_HazardRegion", "Fall"}, {"Hazard Group", "_HazardGroup", 5}};
// Collision listener keys of groups: the group ID plus this.
constexpr int GROUP_KEY = 1000000;
constexpr int PLAYERS_GROUP = 0;
}  // namespace

Hazard::Hazard(int, const rt::Dynamic&) {
    attributes.applyTo(*this);
}

void Hazard::init() {
    std::weak_ptr<Hazard> weak = std::static_pointer_cast<Hazard>(self());
    if (auto region = SampleScripts::regionNamed(_HazardRegion)) {
        region_ = region;
        addWhenUpdatedListener(nullptr, rt::makeClosure("Hazard.fall", 1, [weak](std::vector<rt::Dynamic>&) {
                                   if (auto me = weak.lock()) me->checkFall();
                                   return rt::Dynamic();
                               }));
        addActorEntersRegionListener(region, rt::makeClosure("Hazard.entered", 2, [weak](std::vector<rt::Dynamic>& args) {
                                         auto me = weak.lock();
                                         auto actor = args.empty() ? nullptr : args[0].as<com::tessary::engine::SceneActor>();
                                         if (me && SampleScripts::isPlayer(actor)) me->hurt(actor);
                                         return rt::Dynamic();
                                     }));
    }
    const auto group = _HazardGroup.as<com::tessary::models::actor::Group>();
    const int hazards = group ? group->ID : _HazardGroup.toInt();
    addSceneCollisionListener(GROUP_KEY + PLAYERS_GROUP, GROUP_KEY + hazards,
                              rt::makeClosure("Hazard.touched", 2, [weak](std::vector<rt::Dynamic>& args) {
                                  auto me = weak.lock();
                                  auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
                                  if (!me || !hit) return rt::Dynamic();
                                  for (const auto& side : {hit->thisActor.lock(), hit->otherActor.lock()}) {
                                      auto actor = std::dynamic_pointer_cast<com::tessary::engine::SceneActor>(side);
                                      if (SampleScripts::isPlayer(actor)) me->hurt(actor);
                                  }
                                  return rt::Dynamic();
                              }));
}

void Hazard::checkFall() {
    auto e = liveEngine();
    auto region = std::dynamic_pointer_cast<com::tessary::models::Actor>(region_.lock());
    if (hurt_ || !e || !region) return;
    for (const auto& entry : e->allActors->values()) {
        auto player = std::dynamic_pointer_cast<com::tessary::models::Actor>(entry);
        if (!player || !SampleScripts::isPlayer(player) || player->recycled) continue;
        const bool overlaps = player->getX() < region->getX() + region->getWidth() && region->getX() < player->getX() + player->getWidth() &&
                              player->getY() < region->getY() + region->getHeight() && region->getY() < player->getY() + player->getHeight();
        if (overlaps) return hurt(player);
    }
}

void Hazard::hurt(const com::tessary::engine::SceneActorPtr& player) {
    auto e = liveEngine();
    if (hurt_ || !e || !e->scene) return;
    hurt_ = true;
    e->recycleActor(player);
    SampleScripts::switchWithFade(e->scene->ID);
}

namespace {

rt::Dynamic getHazard(int slot, rt::Object& self) {
    auto& o = static_cast<Hazard&>(self);
    switch (slot) {
    case 0: return rt::ConvertOf<std::string>::to(o._HazardRegion);
    case 1: return o._HazardGroup;
    }
    return rt::Dynamic();
}

rt::Dynamic setHazard(int slot, rt::Object& self, const rt::Dynamic& value) {
    auto& o = static_cast<Hazard&>(self);
    switch (slot) {
    case 0: return rt::assignField(o._HazardRegion, value);
    case 1: return rt::assignField(o._HazardGroup, value);
    }
    return rt::Dynamic();
}

rt::Dynamic invokeHazard(int slot, rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto& o = static_cast<Hazard&>(*self);
    switch (slot) {
    case 0: return rt::callMember(o, &Hazard::init, args);
    case 1: return rt::callMember(o, &Hazard::checkFall, args);
    }
    return rt::Dynamic();
}

constexpr rt::FieldDecl fieldsHazard[] = {{"_HazardRegion", rt::ConvertOf<std::string>::type},
                                          {"_HazardGroup", rt::ConvertOf<rt::Dynamic>::type}};
constexpr rt::MethodDecl methodsHazard[] = {{"init", 0}, {"checkFall", 0}};

const bool registeredHazard = rt::ClassBuilder<Hazard>("scripts.sample.Hazard", "com.tessary.behavior.SceneScript")
                                  .constructor<int, rt::Dynamic>()
                                  .fieldTable(fieldsHazard, &getHazard, &setHazard)
                                  .methodTable(methodsHazard, &invokeHazard)
                                  .done();

}  // namespace

}  // namespace scripts::sample
