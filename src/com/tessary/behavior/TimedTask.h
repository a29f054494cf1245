#pragma once
// A timer of the scene or of one actor, kept in the engine's task list and
// advanced by the step length every step, so it runs on game time.

#include "com/tessary/engine/SceneActor.h"
#include "runtime/Dynamic.h"

#include <cstdint>
#include <memory>
#include <vector>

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

    // A task as the constructor makes it, on the storage of one that ended
    // and that nothing held any more when it left its list, else on
    // recycled storage.
    static std::shared_ptr<TimedTask> make(rt::FunctionPtr toExecute, int interval, bool repeats, engine::SceneActorPtr actor);

    // Takes out of the list the entries `ends` picks (it is given null
    // entries too), keeping the others in order; the tasks nothing else
    // holds are kept for make, their action and actor let go at once.
    template <class Ends>
    static void removeIf(std::vector<std::shared_ptr<TimedTask>>& tasks, Ends ends);

private:
    static std::vector<std::shared_ptr<TimedTask>> takeSpareList();
    static void ended(std::vector<std::shared_ptr<TimedTask>>& gone);
};

using TimedTaskPtr = std::shared_ptr<TimedTask>;

template <class Ends>
void TimedTask::removeIf(std::vector<TimedTaskPtr>& tasks, Ends ends) {
    // The list is whole again before any task goes: letting one go may run
    // code that reaches the list.
    std::vector<TimedTaskPtr> gone = takeSpareList();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (ends(tasks[i])) {
            if (tasks[i]) gone.push_back(std::move(tasks[i]));
            continue;
        }
        if (kept != i) tasks[kept] = std::move(tasks[i]);
        ++kept;
    }
    tasks.resize(kept);
    ended(gone);
}

}  // namespace com::tessary::behavior
