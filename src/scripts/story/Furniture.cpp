/*
 * Gives story overlays their starting look and place, each method acting once on the script's own
 * actor and doing nothing if there is none.
 */
#include "scripts/story/Furniture.h"

#include "scripts/story/StoryActors.h"

#include "com/tessary/behavior/ScriptCamera.h"
#include "framework/tween/Linear.h"
#include "com/tessary/models/Actor.h"

namespace scripts::story {

void Furniture::prompt(com::tessary::behavior::Script& self, int) {
    using com::tessary::behavior::ScriptCamera;
    auto a = StoryActors::own(self);
    if (!a) return;
    a->anchorToScreen();
    // Subtracting the actor's own size keeps it fully on screen: on a screen 320 wide, a prompt 40
    // wide sits at x 280.
    a->setX(ScriptCamera::getScreenWidth() - a->getWidth());
    a->setY(ScriptCamera::getScreenHeight() - a->getHeight());
    // The zero-length fade must come first, so that the next one starts from transparent.
    a->fadeTo(0, 0, fw::Linear::easeNone());
    a->fadeTo(1, 0.4, fw::Linear::easeNone());
    a->setAnimation("2");
}

void Furniture::bar(com::tessary::behavior::Script& self, int) {
    if (auto a = StoryActors::own(self)) a->anchorToScreen();
}

void Furniture::hiddenOnTop(com::tessary::behavior::Script& self, int) {
    auto a = StoryActors::own(self);
    if (!a) return;
    a->fadeTo(0, 0, fw::Linear::easeNone());
    a->moveToTop();
}

void Furniture::fadeIn(com::tessary::behavior::Script& self, int) {
    auto a = StoryActors::own(self);
    if (!a) return;
    a->fadeTo(0, 0, fw::Linear::easeNone());
    a->fadeTo(1, 1, fw::Linear::easeNone());
}

}  // namespace scripts::story
