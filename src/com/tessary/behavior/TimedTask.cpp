#include "com/tessary/behavior/TimedTask.h"

#include "com/tessary/Engine.h"
#include "runtime/ArgumentLoan.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/RecyclingAllocator.h"
#include "runtime/ScriptClock.h"

namespace com::tessary::behavior {

TimedTask::TimedTask(rt::FunctionPtr toExecute_, int interval_, bool repeats_, engine::SceneActorPtr actor_)
    : toExecute(std::move(toExecute_)), interval(interval_), repeats(repeats_), actor(std::move(actor_)), timer(interval_),
      actorLife(actor ? actor->life : 0) {}

namespace {
// Brings the timer up to the count its engine holds.
void takeCount(TimedTask& task) {
    if (!task.counting) return;
    if (auto owner = std::static_pointer_cast<Engine>(task.listedIn.lock())) owner->syncTask(task);
}
}  // namespace

void TimedTask::update(int elapsed) {
    if (counting) {
        takeCount(*this);
        visitAll = true;
    }
    if (tick(elapsed, Engine::paused)) run();
}

void TimedTask::run() {
    // Keeps the task alive while its action runs, even if the action drops
    // it from every list.
    run(std::static_pointer_cast<TimedTask>(self()));
}

void TimedTask::run(const std::shared_ptr<TimedTask>& keep) {
    if (toExecute) {
        const rt::ScriptClock::Scope counted;
        // Held: the action may drop the task's hold on it.
        const rt::FunctionPtr action = toExecute;
        static rt::ArgumentLoan::Spare spare;
        // The task goes into the lent list as made, not copied again.
        rt::ArgumentLoan args(spare, {});
        args.list().emplace_back(keep);
        action->call(args.list());
    }
    done = !repeats;
    // The overshoot carries over, so the average period is exact.
    if (repeats) timer += interval;
}

namespace {

constexpr std::size_t MOST_KEPT = 1024;

// Ended tasks kept for make, and the storage removeIf collects them in.
std::vector<TimedTaskPtr>& kept() {
    static std::vector<TimedTaskPtr> tasks;
    return tasks;
}
std::vector<TimedTaskPtr>& spareList() {
    static std::vector<TimedTaskPtr> list;
    return list;
}

}  // namespace

TimedTaskPtr TimedTask::make(rt::FunctionPtr toExecute, int interval, bool repeats, engine::SceneActorPtr actor) {
    auto& pool = kept();
    // A task still held when it ended (one that recycled its own actor is)
    // is not kept, but its memory comes back for the next.
    if (pool.empty()) return rt::RecyclingAllocator<TimedTask>::makeShared(std::move(toExecute), interval, repeats, std::move(actor));
    TimedTaskPtr task = std::move(pool.back());
    pool.pop_back();
    // The assignment leaves the object's own shared-from-this link alone.
    *task = TimedTask(std::move(toExecute), interval, repeats, std::move(actor));
    return task;
}

void TimedTask::letGo(std::vector<TimedTaskPtr>& tasks, std::size_t from) {
    if (from >= tasks.size()) return;
    // The list is whole again before any task goes: letting one go may run
    // code that reaches the list.
    std::vector<TimedTaskPtr> gone = takeSpareList();
    for (std::size_t i = from; i < tasks.size(); ++i)
        if (tasks[i]) gone.push_back(std::move(tasks[i]));
    tasks.resize(from);
    ended(gone);
}

std::vector<TimedTaskPtr> TimedTask::takeSpareList() {
    std::vector<TimedTaskPtr> list = std::move(spareList());
    spareList().clear();
    return list;
}

void TimedTask::ended(std::vector<TimedTaskPtr>& gone) {
    for (TimedTaskPtr& task : gone) {
        // Held elsewhere (a script keeps it, or it is running): it goes its own way.
        if (task.use_count() != 1 || kept().size() >= MOST_KEPT) {
            task.reset();
            continue;
        }
        task->toExecute = nullptr;
        task->actor = nullptr;
        kept().push_back(std::move(task));
    }
    gone.clear();
    if (spareList().capacity() < gone.capacity()) spareList() = std::move(gone);
}

namespace {

rt::Dynamic actorField(rt::Object& self) { return rt::detail::getField<TimedTask, &TimedTask::actor>(self); }

// A task tied to another actor by name: the new actor is counted as having
// a listed task (more than it has is safe, see listedTasks), and the task
// is as new to it as a listing made now, so none of its earlier recycles
// reaches it; a task its old actor's recycle took out stays out.
rt::Dynamic setActorField(rt::Object& self, const rt::Dynamic& value) {
    auto& task = static_cast<TimedTask&>(self);
    if (task.leftWithActor()) task.droppedWithEarlierActor = true;
    rt::Dynamic set = rt::detail::setField<TimedTask, &TimedTask::actor>(self, value);
    task.listedAs = ++TimedTask::listings;
    if (task.actor) ++task.actor->listedTasks;
    ++TimedTask::actorTies;
    TimedTask::visitAll = true;
    return set;
}

// The timer by name is the count the engine keeps, whether or not its walk
// reached the task lately; a new one is due from now on.
rt::Dynamic timerField(rt::Object& self) {
    takeCount(static_cast<TimedTask&>(self));
    return rt::detail::getField<TimedTask, &TimedTask::timer>(self);
}
rt::Dynamic setTimerField(rt::Object& self, const rt::Dynamic& value) {
    takeCount(static_cast<TimedTask&>(self));
    TimedTask::visitAll = true;
    return rt::detail::setField<TimedTask, &TimedTask::timer>(self, value);
}

// A task ended by name leaves the list in the next walk, reached or not.
rt::Dynamic doneField(rt::Object& self) { return rt::detail::getField<TimedTask, &TimedTask::done>(self); }
rt::Dynamic setDoneField(rt::Object& self, const rt::Dynamic& value) {
    TimedTask::visitAll = true;
    return rt::detail::setField<TimedTask, &TimedTask::done>(self, value);
}

const bool registered = rt::ClassBuilder<TimedTask>("com.tessary.behavior.TimedTask")
                            .constructor<rt::FunctionPtr, int, bool, engine::SceneActorPtr>()
                            .field<&TimedTask::toExecute>("toExecute")
                            .field<&TimedTask::interval>("interval")
                            .field<&TimedTask::repeats>("repeats")
                            .fieldAdapter("actor", rt::FieldType::Object, &actorField, &setActorField)
                            .fieldAdapter("timer", rt::FieldType::Int, &timerField, &setTimerField)
                            .fieldAdapter("done", rt::FieldType::Bool, &doneField, &setDoneField)
                            .field<&TimedTask::actorCreateTime>("actorCreateTime")
                            .method<&TimedTask::update>("update")
                            .done();
}  // namespace

}  // namespace com::tessary::behavior
