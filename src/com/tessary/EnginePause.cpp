// Pausing and resuming the game.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneTransition.h"

namespace com::tessary {

// Sets one flag, passes the change to the actors in the table and then tells the pause listeners,
// true for a pause and false for a resume; pausing is refused while an entering or leaving
// transition is active.
void Engine::pause() {
    if ((enter && enter->isActive()) || (leave && leave->isActive())) return;
    paused = true;
    if (allActors) {
        auto& it = allActors->iterator();
        while (it.hasNext())
            if (ActorPtr a = it.next()) a->pause();
    }
    invokeListeners2(whenPausedListeners, true);
}

// Resuming is allowed during a transition.
void Engine::unpause() {
    paused = false;
    if (allActors) {
        auto& it = allActors->iterator();
        while (it.hasNext())
            if (ActorPtr a = it.next()) a->unpause();
    }
    invokeListeners2(whenPausedListeners, false);
}

bool Engine::isPaused() { return paused; }

}  // namespace com::tessary
