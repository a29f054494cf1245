/*
 * Turns one mouse state on an actor into a call on a script, and holds the helpers that buttons
 * share. `on` wraps the reaction in a closure that filters by state, so several listeners can sit
 * on one actor without answering each other's events. `look` and `sceneOf` put up with a missing
 * actor or scene.
 */
#include "scripts/menus/MouseButton.h"

#include "scripts/menus/MenuActions.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/models/Actor.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "runtime/Trace.h"
#include "runtime/Function.h"

#include <vector>

namespace scripts::menus {

void MouseButton::on(com::tessary::behavior::Script& self, const com::tessary::engine::SceneActorPtr& actor, int state, const std::string& name,
                     std::function<void(com::tessary::behavior::Script&)> act) {
    // The closure holds the script weakly, so a listener does not keep its script alive; once the
    // script is gone, the call returns an empty value and `act` never runs.
    std::weak_ptr<rt::Object> script = self.weak_from_this();
    auto fn = rt::makeClosure(name, 2, [script, state, act = std::move(act)](std::vector<rt::Dynamic>& args) {
        auto object = script.lock();
        if (!object) return rt::Dynamic();
        auto& s = static_cast<com::tessary::behavior::Script&>(*object);
        if (!support::ScriptHandler::enabled(s) || args.empty() || args[0].toInt() != state) return rt::Dynamic();
        act(s);
        return rt::Dynamic();
    });
    self.addMouseOverActorListener(actor, rt::Dynamic(fn));
}

void MouseButton::look(com::tessary::behavior::Script& self, const std::string& animation) {
    if (auto a = ownActor(self)) a->setAnimation(animation);
}

std::shared_ptr<com::tessary::models::Actor> MouseButton::ownActor(com::tessary::behavior::Script& self) { return MenuActions::ownActor(self); }

int MouseButton::sceneOf(const rt::Dynamic& value, const std::string& who) {
    int id = -1;
    if (auto scene = value.as<com::tessary::engine::SceneModel>()) {
        id = scene->ID;
    } else if (value.isInt() || value.isFloat()) {
        id = value.toInt();
    }
    auto model = com::tessary::models::GameModel::get();
    // A scene object is looked up by its ID as well, so both kinds of value pass the same test; a
    // value of another kind arrives here as -1.
    if (id >= 0 && model && model->getScene(id)) return id;
    RT_TRACE(who, value.isNull() ? std::string("No scene to move to; the click does nothing")
                                 : "No scene " + value.toString() + " in the game; the click does nothing");
    return -1;
}

}  // namespace scripts::menus
