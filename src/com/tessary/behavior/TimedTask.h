#pragma once
// A timer of the scene or of one actor, kept in the engine's task list and
// advanced by the step length every step, so it runs on game time.

#include "com/tessary/engine/SceneActor.h"
#include "runtime/Dynamic.h"

#include <cstdint>

namespace com::tessary::behavior {

class TimedTask : public rt::Object {
public:
    TimedTask() = default;
    // toExecute is called with the task itself; interval in milliseconds.
    TimedTask(rt::FunctionPtr toExecute, int interval, bool repeats, engine::SceneActorPtr actor);

    // Elapsed milliseconds.
    void update(int elapsed);

    rt::FunctionPtr toExecute;
    int interval = 0;
    bool repeats = false;
    engine::SceneActorPtr actor;
    // Milliseconds left until the next run.
    int timer = 0;
    bool done = false;
    double actorCreateTime = 0;
    // The life of `actor` the task was made in: the task ends without
    // acting once the actor is in another life, so a timer of a recycled
    // actor never reaches the next user of the same object.
    int actorLife = 0;

    // Engine bookkeeping: the task walk in which this task was last visited.
    std::uint64_t visitedInWalk = 0;
};

using TimedTaskPtr = std::shared_ptr<TimedTask>;

}  // namespace com::tessary::behavior
