// A screen-fixed button that hands its address to the browser; only a
// release after a press on it opens. The engine's navigator opens web
// addresses alone, so an empty or other address opens nothing and the
// click sound still plays. The phone variants leave play as they start.

#include "scripts/generated/OpenURLButton.h"

#include "scripts/menus/MenuActions.h"
#include "scripts/menus/MouseButton.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptServices.h"
#include "com/tessary/models/Actor.h"
#include "runtime/ClassInfo.h"

namespace scripts {

void OpenURLButton::init() {
    auto a = menus::MouseButton::ownActor(*this);
    if (a) a->anchorToScreen();
    const rt::ClassInfo* cls = getClass();
    if (!cls || cls->fullName != "scripts.Design_285_285_OpenURLButton") {
        disableThisBehavior();
        com::tessary::behavior::ScriptActors::recycleActor(a);
    }
    menus::MouseButton::withDown(*this, "OpenURLButton");
}

void OpenURLButton::_customEvent_Action() {
    com::tessary::behavior::ScriptServices::openURLInBrowser(_URL);
    menus::MenuActions::sound(menus::MenuActions::CLICK_SOUND, 2);
}

}  // namespace scripts
