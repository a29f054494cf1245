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

    // Elapsed milliseconds. On a listed task it first takes the steps the
    // engine's walk counted without reaching it.
    void update(int elapsed);
    // The first half of update, inline for the engine's walk: ends the
    // task of an actor gone or in another life, holds it while paused (a
    // scene task while `gamePaused`, the engine's pause), counts the time
    // down and says whether the action is due. It calls nothing.
    bool tick(int elapsed, bool gamePaused) {
        if (actor && (!actor->isAlive() || actor->life != actorLife)) {
            done = true;
            return false;
        }
        if (actor ? actor->isPaused() : gamePaused) return false;
        timer -= elapsed;
        return timer <= 0;
    }
    // The second half: runs the action and restarts or ends the task.
    void run();
    // The same, for a caller that holds the task (`keep` is this task).
    void run(const std::shared_ptr<TimedTask>& keep);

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

    // Engine bookkeeping: the task walk in which this task was last visited;
    // the listing that put it in the list (numbered by Engine::addTask, 0
    // for another way in); and whether it left with the recycle of the
    // actor it was tied to before a write by name tied it to another.
    std::uint64_t visitedInWalk = 0;
    std::uint64_t listedAs = 0;
    bool droppedWithEarlierActor = false;
    // Whether the engine counts this task down (it is listed), and the walk
    // up to which `timer` holds that count: the walk passes over a task not
    // yet due without reaching it and leaves the count to its slot.
    bool counting = false;
    std::uint64_t countedTo = 0;
    // The engine that listed it last, which holds that count.
    std::weak_ptr<rt::Object> listedIn;

    // Numbers the listings; the last one given.
    static inline std::uint64_t listings = 0;
    // Raised by what the engine's walk cannot see from its slots (a pause,
    // a death, a task's timer, end or actor set by name): the next walk,
    // or the rest of the one under way, reaches every task.
    static inline bool visitAll = false;
    // Counts the tasks tied to another actor by name.
    static inline std::uint64_t actorTies = 0;
    // Whether the recycle of its actor took it out of the list (while a
    // task walk runs, it is still there until the walk ends).
    bool leftWithActor() const {
        return droppedWithEarlierActor || (actor && actor->tasksDroppedUpTo != 0 && listedAs <= actor->tasksDroppedUpTo);
    }

    // A task as the constructor makes it, on the storage of one that ended
    // and that nothing held any more when it left its list, else on
    // recycled storage.
    static std::shared_ptr<TimedTask> make(rt::FunctionPtr toExecute, int interval, bool repeats, engine::SceneActorPtr actor);

    // Takes out of the list the entries `ends` picks (it is given null
    // entries too), keeping the others in order; the tasks nothing else
    // holds are kept for make, their action and actor let go at once.
    template <class Ends>
    static void removeIf(std::vector<std::shared_ptr<TimedTask>>& tasks, Ends ends);
    // The second half of removeIf: the entries from `from` on leave the
    // list, and then go.
    static void letGo(std::vector<std::shared_ptr<TimedTask>>& tasks, std::size_t from);

private:
    static std::vector<std::shared_ptr<TimedTask>> takeSpareList();
    static void ended(std::vector<std::shared_ptr<TimedTask>>& gone);
};

using TimedTaskPtr = std::shared_ptr<TimedTask>;

template <class Ends>
void TimedTask::removeIf(std::vector<TimedTaskPtr>& tasks, Ends ends) {
    // Kept entries swap forward, so those that go gather after them.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (ends(tasks[i])) continue;
        if (kept != i) tasks[kept].swap(tasks[i]);
        ++kept;
    }
    letGo(tasks, kept);
}

}  // namespace com::tessary::behavior
