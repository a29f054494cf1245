#include "com/tessary/behavior/TimedTask.h"

#include "com/tessary/Engine.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/ScriptClock.h"

namespace com::tessary::behavior {

TimedTask::TimedTask(rt::FunctionPtr toExecute_, int interval_, bool repeats_, engine::SceneActorPtr actor_)
    : toExecute(std::move(toExecute_)), interval(interval_), repeats(repeats_), actor(std::move(actor_)), timer(interval_),
      actorLife(actor ? actor->life : 0) {}

void TimedTask::update(int elapsed) {
    if (actor && (!actor->isAlive() || actor->life != actorLife)) {
        done = true;
        return;
    }
    if (!actor && Engine::paused) return;
    if (actor && actor->isPaused()) return;

    timer -= elapsed;
    if (timer > 0) return;

    // Keeps the task alive while its action runs, even if the action drops
    // it from every list.
    auto keep = std::static_pointer_cast<TimedTask>(self());
    if (toExecute) {
        const rt::ScriptClock::Scope counted;
        toExecute->call({rt::Dynamic(keep)});
    }
    done = !repeats;
    // The overshoot carries over, so the average period is exact.
    if (repeats) timer += interval;
}

namespace {
const bool registered = rt::ClassBuilder<TimedTask>("com.tessary.behavior.TimedTask")
                            .constructor<rt::FunctionPtr, int, bool, engine::SceneActorPtr>()
                            .field<&TimedTask::toExecute>("toExecute")
                            .field<&TimedTask::interval>("interval")
                            .field<&TimedTask::repeats>("repeats")
                            .field<&TimedTask::actor>("actor")
                            .field<&TimedTask::timer>("timer")
                            .field<&TimedTask::done>("done")
                            .field<&TimedTask::actorCreateTime>("actorCreateTime")
                            .method<&TimedTask::update>("update")
                            .done();
}  // namespace

}  // namespace com::tessary::behavior
