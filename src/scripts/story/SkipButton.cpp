/*
 * Places an undrawn actor in a screen corner and turns its mouse and key events into one scene
 * event. init() registers three mouse listeners on the actor and one key listener; each mouse
 * handler picks its own state code, so one event changes the animation at most once. up() and
 * escape() both end in skip(), which shouts _customEvent_Skip to the scene.
 */
#include "scripts/generated/ActorEvents_598.h"

#include "scripts/story/StoryActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"

// The skip button: never drawn, but hit-tested in the top-right corner of
// the screen. A release over it or of "Esc" asks the scene to skip, unless
// a transition runs. It keeps no state, so every release asks again.

namespace scripts {

namespace {

using support::ScriptHandler;

constexpr int LEFT = -1, PRESSED = 3, RELEASED = 5;

void skip() {
    if (!com::tessary::behavior::ScriptScenes::isTransitioning()) com::tessary::behavior::Script::shoutToScene("_customEvent_Skip", nullptr);
}

}  // namespace

void ActorEvents_598::init() {
    if (auto self = story::StoryActors::own(*this)) {
        self->anchorToScreen();
        // Puts the right edge on the screen's right edge: with a screen 320 wide and a button 40
        // wide, x is 280.
        self->setX(com::tessary::behavior::ScriptCamera::getScreenWidth() - self->getWidth());
        self->setY(0);
        self->disableActorDrawing();
    }
    addMouseOverActorListener(actor, ScriptHandler::listener<&ActorEvents_598::left>(*this, "SkipButton.left"));
    addMouseOverActorListener(actor, ScriptHandler::listener<&ActorEvents_598::down>(*this, "SkipButton.down"));
    addMouseOverActorListener(actor, ScriptHandler::listener<&ActorEvents_598::up>(*this, "SkipButton.up"));
    addKeyStateListener("Esc", ScriptHandler::listener<&ActorEvents_598::escape>(*this, "SkipButton.escape", 3));
}

rt::Dynamic ActorEvents_598::left(std::vector<rt::Dynamic>& args) {
    auto self = story::StoryActors::own(*this);
    // Moving off a pressed button undoes what down() set and asks for no skip.
    if (self && !args.empty() && args[0].toInt() == LEFT) self->setAnimation("1");
    return rt::Dynamic();
}

rt::Dynamic ActorEvents_598::down(std::vector<rt::Dynamic>& args) {
    auto self = story::StoryActors::own(*this);
    if (self && !args.empty() && args[0].toInt() == PRESSED) self->setAnimation("2");
    return rt::Dynamic();
}

rt::Dynamic ActorEvents_598::up(std::vector<rt::Dynamic>& args) {
    if (args.empty() || args[0].toInt() != RELEASED) return rt::Dynamic();
    // Without an actor only the animation is left out; the request below still goes out.
    if (auto self = story::StoryActors::own(*this)) self->setAnimation("1");
    skip();
    return rt::Dynamic();
}

rt::Dynamic ActorEvents_598::escape(std::vector<rt::Dynamic>& args) {
    // The second argument tells of the release, the first of the press; the size check comes first
    // because the index is not checked.
    if (args.size() >= 2 && args[1].toBool()) skip();
    return rt::Dynamic();
}

}  // namespace scripts
