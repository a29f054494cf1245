/*
 * Gives one-shot mechanisms a latch, held in a script field, and a way to reach actors by type;
 * animate and shout both go through eachLive, which looks the actors up again on each call.
 */
#include "scripts/mechanisms/Once.h"

#include "scripts/support/LiveActors.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"

#include <string>

namespace scripts::mechanisms {

using com::tessary::engine::SceneActor;
using com::tessary::engine::SceneActorPtr;

bool Once::fire(com::tessary::behavior::Script& self, const char* field) {
    // The field has to be true beforehand: one that starts out false never lets a call through.
    if (!self.getFieldByName(field).toBool()) return false;
    // Cleared before the caller acts, so a contact caused by its effects finds the latch already
    // spent.
    self.setFieldByName(field, rt::Dynamic(false));
    return true;
}

void Once::eachLive(std::initializer_list<int> types, const std::function<void(SceneActor&)>& action) {
    for (int type : types) {
        support::LiveActors::ofType(type, [&action](const SceneActorPtr& a) { action(*a); });
    }
}

void Once::animate(std::initializer_list<int> types, const char* animation) {
    const std::string name = animation;
    eachLive(types, [&name](SceneActor& a) {
        // A scene actor that is no Actor is passed over.
        if (auto* actor = dynamic_cast<com::tessary::models::Actor*>(&a)) actor->setAnimation(name);
    });
}

void Once::shout(std::initializer_list<int> types, const char* message) {
    const std::string name = message;
    eachLive(types, [&name](SceneActor& a) {
        if (auto* actor = dynamic_cast<com::tessary::models::Actor*>(&a)) actor->shout(name, nullptr);
    });
}

}  // namespace scripts::mechanisms
