/*
 * Passes the call to the shared scene camera and ignores both arguments.
 */
#include "scripts/menus/MenuScreens.h"

#include "scripts/support/SceneCamera.h"

namespace scripts::menus {

void MenuScreens::centre(com::tessary::behavior::Script&, int) { support::SceneCamera::centre(); }

}  // namespace scripts::menus
