#pragma once
// What the engine tells whoever watches a run: the start of each step and
// the changes game scripts make that leave no other trace (game attribute
// writes, scene switches, actor lives, messages, camera, shakes, full
// screen, save flushes). The program hands in none, or the playthrough
// driver of --play; the script bench records everything. Every call is
// made after the engine accepted the change and before anything it
// triggers runs, so records keep the order of cause and effect.

#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace com::tessary::engine {

class SceneActor;
class SceneTransition;

class EngineWatcher {
public:
    enum class ActorLife { Created, Reused, Recycled };

    virtual ~EngineWatcher() = default;
    // At the start of every step of a loaded scene, before its input is read.
    virtual void stepBegun() {}
    virtual void gameAttributeSet(const std::string&, const rt::Dynamic&) {}
    // The transitions as the caller gave them (null when it gave none).
    virtual void sceneSwitchStarted(int, const std::shared_ptr<SceneTransition>&, const std::shared_ptr<SceneTransition>&) {}
    // Created and Reused before the actor's scripts start, Recycled before
    // its killed listeners run.
    virtual void actorLife(ActorLife, const std::shared_ptr<SceneActor>&) {}
    // Actor type ID, pixels, layer ID.
    virtual void actorForNextScene(int, double, double, int) {}
    // Null actor: the scene's behaviours. Empty behaviour name: a shout.
    virtual void messageSent(const SceneActor*, const std::string&, const std::string&, const rt::ArrayPtr&) {}
    // Scaled pixels of the view's top-left corner, when it changed.
    virtual void cameraMoved(double, double) {}
    // Fraction of the screen, seconds.
    virtual void screenShaken(double, double) {}
    virtual void fullScreenSet(bool) {}
    // A save slot written (or not) with what it held.
    virtual void slotFlushed(const std::string&, const rt::RecordPtr&, bool) {}
};

}  // namespace com::tessary::engine
