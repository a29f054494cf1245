#include "scripts/generated/StoryPanel.h"

#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "framework/tween/Linear.h"
#include "runtime/ClassInfo.h"
#include "runtime/Trace.h"

#include <string>

// A story text panel: it fades in, takes a press from one second on, shows
// the continue prompt from two seconds on, and on the first press (any key,
// or the left button anywhere) tells the scene to go on, fades out and goes
// away with every prompt. The flag is cleared before anything else, so of
// a key and a click in one step only the first counts; a press during a
// transition is not used up.

namespace scripts {

namespace {

using com::tessary::behavior::ScriptActors;
using support::ScriptHandler;

struct Panel {
    int type;
    const char* event;
};
constexpr Panel panels[] = {
    {605, "Continue1"},  {628, "Continue1"},  {757, "Continue1"},  {882, "Continue1"},  {1282, "Continue1"}, {1299, "Continue1"},
    {1024, "Continue1"}, {1053, "Continue1"}, {1062, "Continue1"}, {884, "Continue2"},  {1032, "Continue2"}, {1055, "Continue2"},
    {1064, "Continue2"}, {888, "Continue3"},  {1295, "Continue3"}, {1034, "Continue3"}, {1036, "Continue4"},
};

constexpr const char* kClass = "scripts.StoryPanel";
constexpr int PROMPT = 600;
constexpr int PRESS_SOUND = 547;
constexpr int PRESS_CHANNEL = 2;

}  // namespace

void StoryPanel::init() {
    const rt::ClassInfo* cls = getClass();
    for (const Panel& p : panels)
        if (cls && cls->fullName == "scripts.ActorEvents_" + std::to_string(p.type)) event_ = std::string("_customEvent_") + p.event;
    if (event_.empty()) RT_TRACE(kClass, "No event for class " + (cls ? cls->fullName : std::string("?")) + "; its presses shout nothing");
    story::StoryVerbs::fade(story::StoryActors::own(*this), 0, 0);
    runLater(0, ScriptHandler::timer<&StoryPanel::fadeIn>(*this, "StoryPanel.fadeIn"), actor);
    runLater(1000, ScriptHandler::timer<&StoryPanel::unlock>(*this, "StoryPanel.unlock"), actor);
    addMousePressedListener(ScriptHandler::listener<&StoryPanel::press>(*this, "StoryPanel.press", 1));
    addAnyKeyPressedListener(ScriptHandler::listener<&StoryPanel::press>(*this, "StoryPanel.press", 2));
}

rt::Dynamic StoryPanel::fadeIn(std::vector<rt::Dynamic>&) {
    story::StoryVerbs::fade(story::StoryActors::own(*this), 1, 0.3);
    return rt::Dynamic();
}

rt::Dynamic StoryPanel::unlock(std::vector<rt::Dynamic>&) {
    _CanBePressed = true;
    if (actor && actor->isAlive()) runLater(1000, ScriptHandler::timer<&StoryPanel::showPrompt>(*this, "StoryPanel.showPrompt"), actor);
    return rt::Dynamic();
}

rt::Dynamic StoryPanel::showPrompt(std::vector<rt::Dynamic>&) {
    if (actor && actor->isAlive()) story::StoryVerbs::create(PROMPT, 0, 0, FRONT);
    return rt::Dynamic();
}

rt::Dynamic StoryPanel::press(std::vector<rt::Dynamic>&) {
    if (com::tessary::behavior::ScriptScenes::isTransitioning()) return rt::Dynamic();
    if (!_CanBePressed) return rt::Dynamic();
    _CanBePressed = false;
    story::StoryVerbs::play(PRESS_SOUND, PRESS_CHANNEL);
    // The scene's handler runs inside the shout: what it makes exists below.
    if (!event_.empty()) shoutToScene(event_, nullptr);
    story::StoryVerbs::fade(story::StoryActors::own(*this), 0, 0.3);
    story::StoryActors::recycleLive(PROMPT);
    runLater(300, ScriptHandler::timer<&StoryPanel::leave>(*this, "StoryPanel.leave"), actor);
    return rt::Dynamic();
}

rt::Dynamic StoryPanel::leave(std::vector<rt::Dynamic>&) {
    // A prompt made while the panel faded out goes with it.
    story::StoryActors::recycleLive(PROMPT);
    if (actor) ScriptActors::recycleActor(actor);
    return rt::Dynamic();
}

}  // namespace scripts
