/*
 * Reads the puff's actor type and behaviours from the game's JSON files and counts puffs in the
 * running engine. The pack functions keep no state and parse their files anew on each call; only
 * notePuff() remembers something, the last puff it counted.
 */
#include "support/MovementKitPack.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "engine/BenchGameFolder.h"
#include "runtime/Array.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace bench {

using namespace com::tessary;
using nlohmann::json;

namespace {
constexpr int PUFF = 476;
}

json MovementKitPack::pack(const std::string& relative) {
    return json::parse(BenchGameFolder::readText(std::filesystem::path(BK_SOURCE_DIR) / "content" / "game" / relative));
}

json MovementKitPack::puff() {
    const json effects = pack("actors/effects.json");
    // Taken by value, so the sprite can be changed on the copy while the parsed pack stays const.
    for (json type : effects["actorTypes"])
        if (type["id"] == PUFF) {
            type["sprite"] = 3;
            return type;
        }
    return json::object();
}

void MovementKitPack::addPuffBehaviours(json& behaviours) {
    const json motion = pack("behaviours/motion.json"), events = pack("behaviours/event-scripts.json");
    for (const auto& b : motion["behaviors"])
        if (b["id"] == 225) behaviours.push_back(b);
    for (const auto& b : events["behaviors"])
        if (b["id"] == 20000 + PUFF) behaviours.push_back(b);
}

int MovementKitPack::livePuffs() {
    // The list may be null, which the loop condition checks before each length().
    rt::ArrayPtr all = behavior::ScriptActors::getActorsOfType(behavior::ScriptActors::getActorType(PUFF));
    int n = 0;
    for (int i = 0; all && i < all->length(); ++i) {
        auto a = all->get(i).as<models::Actor>();
        n += a && a->isAlive();
    }
    return n;
}

void MovementKitPack::notePuff() {
    auto* puff = dynamic_cast<models::Actor*>(behavior::ScriptActors::getLastCreatedActor().get());
    if (!puff || !puff->type || puff->type->ID != PUFF) return;
    // Pooled actors come back at the same address, so a new puff is told by pointer and life
    // together.
    if (puff == last_ && puff->life == lastLife_) return;
    last_ = puff;
    lastLife_ = puff->life;
    ++made_;
}

}  // namespace bench
