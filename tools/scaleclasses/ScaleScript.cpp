/*
 * Holds a script's listeners and timers, runs them when step is called, and registers the script
 * base classes by name during static initialization. Listeners and timers are added first,
 * typically from init; a step then calls the updated listeners, the drawing listeners and the due
 * timers, in that order.
 */
#include "ScaleScript.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Listeners.h"

namespace scale {

void ScaleScript::addWhenUpdatedListener(rt::FunctionPtr listener) {
    rt::Listeners::addUnique(whenUpdatedListeners, listener);
}

void ScaleScript::addWhenDrawingListener(rt::FunctionPtr listener) {
    rt::Listeners::addUnique(whenDrawingListeners, listener);
}

void ScaleScript::addCollisionListener(rt::FunctionPtr listener) {
    rt::Listeners::addUnique(collisionListeners, listener);
}

void ScaleScript::runPeriodically(int interval, rt::FunctionPtr toExecute) {
    // The countdown starts at the full interval, so the first call comes only after that much time
    // has been stepped.
    timers.push_back({std::move(toExecute), interval, interval, true});
}

void ScaleScript::runLater(int delay, rt::FunctionPtr toExecute) {
    timers.push_back({std::move(toExecute), delay, delay, false});
}

void ScaleScript::step(int elapsed) {
    const rt::PosRef pos{"ScaleScript", 0, "scale.ScaleScript", "step"};
    rt::Listeners::walk(whenUpdatedListeners, {rt::Dynamic(elapsed)}, pos);
    rt::Listeners::walk(whenDrawingListeners, {rt::Dynamic(), rt::Dynamic(0), rt::Dynamic(0)}, pos);
    // Goes by index and rereads the size, because a callback may add timers and move the vector's
    // storage. A timer added this way is reached in the same pass.
    for (std::size_t i = 0; i < timers.size(); ++i) {
        timers[i].left -= elapsed;
        if (timers[i].left > 0) {
            continue;
        }
        // Copied out first: the erase below, or a callback that adds a timer, would otherwise
        // destroy or move the function being called.
        auto fn = timers[i].toExecute;
        // Restarts from the full interval and drops any overshoot: with interval 300, a step of
        // 1000 fires once and leaves 300.
        timers[i].left = timers[i].interval;
        if (!timers[i].repeats) {
            // The next timer slides into slot i, so i steps back for the loop to visit it. At 0
            // the unsigned index wraps and the loop's increment brings it back to 0.
            timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i--));
        }
        fn->call({rt::Dynamic()});
    }
}

namespace {
// These constants exist for their initializers. They run in the order written, so the base is
// registered before the two classes that name it as parent.
const bool registered = rt::ClassBuilder<ScaleScript>("scale.ScaleScript")
                            .noConstructor()
                            .field<&ScaleScript::wrapper>("wrapper")
                            .field<&ScaleScript::whenUpdatedListeners>("whenUpdatedListeners")
                            .method<&ScaleScript::init>("init")
                            .method<&ScaleScript::forwardMessage>("forwardMessage")
                            .method<&ScaleScript::addWhenUpdatedListener>("addWhenUpdatedListener")
                            .method<&ScaleScript::runPeriodically>("runPeriodically")
                            .done();
const bool sceneRegistered = rt::ClassBuilder<ScaleSceneScript>("scale.ScaleSceneScript", "scale.ScaleScript").done();
const bool actorRegistered = rt::ClassBuilder<ScaleActorScript>("scale.ScaleActorScript", "scale.ScaleScript")
                                 .field<&ScaleActorScript::actor>("actor")
                                 .done();
}  // namespace

}  // namespace scale
