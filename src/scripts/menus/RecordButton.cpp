// The record button of a service this game does not offer: it leaves play
// as it starts; of its four listeners only the first has a reaction.

#include "scripts/generated/Design_735_735_RecordGameplayButtonBehavior.h"

#include "scripts/menus/MouseButton.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"

#include <vector>

namespace scripts {

void Design_735_735_RecordGameplayButtonBehavior::init() {
    com::tessary::behavior::ScriptActors::recycleActor(menus::MouseButton::ownActor(*this));
    menus::MouseButton::on<&Design_735_735_RecordGameplayButtonBehavior::pressed>(*this, menus::MouseButton::PRESSED, "RecordButton.pressed");
    for (int i = 0; i < 3; ++i)
        addMouseOverActorListener(actor, rt::Dynamic(rt::makeClosure("RecordButton.ignored", 2, [](std::vector<rt::Dynamic>&) { return rt::Dynamic(); })));
}

void Design_735_735_RecordGameplayButtonBehavior::pressed() { menus::MouseButton::look(*this, "2"); }

}  // namespace scripts
