#include "scripts/front/TimeTrialScreen.h"

#include "scripts/front/PageControls.h"
#include "scripts/front/Sparkles.h"
#include "scripts/support/SceneCamera.h"

namespace scripts::front {

namespace {

// The screens that sparkle, with the right end of the sparkles' x range.
struct Sparkling {
    int scene;
    int xHigh;
};
constexpr Sparkling sparkling[] = {{84, 270}};

}  // namespace

void TimeTrialScreen::start(com::tessary::behavior::Script& self, int sceneID) {
    support::SceneCamera::centre();
    for (const Sparkling& s : sparkling) {
        if (s.scene == sceneID) Sparkles::start(s.xHigh);
    }
    PageControls::listenForFullScreen(self);
}

}  // namespace scripts::front
