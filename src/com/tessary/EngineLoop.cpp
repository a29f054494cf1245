// The frame loop: frame time into an accumulator, fixed steps of STEP_SIZE
// milliseconds, the per-frame actor refresh, and the timers.
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/AnimatedTile.h"
#include "com/tessary/engine/EngineWatcher.h"
#include "com/tessary/engine/LoopTimer.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/InputState.h"
#include "com/tessary/engine/PhysicsWorld.h"
#include "com/tessary/engine/RandomSource.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/engine/ScriptLink.h"
#include "com/tessary/engine/SharedAnimations.h"
#include "com/tessary/engine/TweenDriver.h"
#include "com/tessary/models/PhysicsMode.h"
#include "runtime/Array.h"
#include "runtime/Map.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace com::tessary {

namespace {
// A frame never adds more than this to the accumulator (milliseconds).
constexpr double FRAME_TIME_CAP = 200;
// The physics step is a fixed number, not derived from STEP_SIZE.
constexpr double PHYSICS_STEP = 0.01;
constexpr int PHYSICS_ITERATIONS = 3;
}  // namespace

void Engine::onUpdate() {
    // A listener may reload the game and drop the live engine mid-frame.
    auto keep = std::static_pointer_cast<Engine>(self());

    const double now = services_.timer->getTimer();
    const double elapsed = std::min(now - lastTime, FRAME_TIME_CAP);
    acc += elapsed;
    elapsedTime = elapsed;
    totalElapsedTime += static_cast<int>(elapsed);

    if (leave) {
        if (services_.tweens) services_.tweens->advance();
        if (leave->isComplete()) {
            leave->deactivate();
            enterScene();
        }
    } else {
        if (enter && enter->isComplete()) {
            enter->deactivate();
            enter->cleanup();
            enter = nullptr;
        }
        if (!sceneInitialized) return;
    }
    postUpdate(now);
}

void Engine::postUpdate(double now) {
    while (acc > STEP_SIZE) {
        update(STEP_SIZE);
        acc -= STEP_SIZE;
        services_.input->update();
    }
    lastTime = now;

    if (allActors && !allActors->isEmpty()) {
        auto& it = allActors->iterator();
        while (it.hasNext()) {
            // Nothing here but the removal changes the table or runs a
            // script: the actor is copied out only for that.
            const ActorPtr& a = it.nextInPlace();
            if (!a) continue;
            if (a->physicsMode == models::PhysicsMode::NORMAL_PHYSICS && !a->hasBody()) continue;
            if (a->animationNeedsUpdate()) a->showAnimationFrame(Config::antialias);
            if (a->dead || a->dying) {
                removeActor(ActorPtr(a));
            } else if (a->updateMatrix || a->resetOrigin) {
                a->updateDrawingMatrix();
                a->updateMatrix = false;
                a->resetOrigin = false;
            } else if (a->smoothMove && (a->drawX != a->realX || a->drawY != a->realY)) {
                a->updateDrawingMatrix();
            }
        }
    }
    draw();
}

void Engine::update(double elapsed) {
    if (!scene) return;
    if (auto* w = watcher()) w->stepBegun();

    if (services_.tweens) services_.tweens->advance();

    // Mouse, in game units truncated toward zero.
    auto& input = *services_.input;
    const double mouseX = static_cast<int>(input.mouseX() / SCALE);
    const double mouseY = static_cast<int>(input.mouseY() / SCALE);
    if (input.mousePressed()) {
        if (services_.scripts) services_.scripts->setMousePressed(mouseX, mouseY);
        invokeListeners(whenMousePressedListeners);
    }
    if (input.mouseReleased()) {
        if (services_.scripts) services_.scripts->setMouseReleased(mouseX, mouseY);
        invokeListeners(whenMouseReleasedListeners);
    }
    if (mouseX != mx || mouseY != my) {
        mx = mouseX;
        my = mouseY;
        invokeListeners(whenMouseMovedListeners);
        if (input.mouseDown() && !input.mousePressed()) invokeListeners(whenMouseDraggedListeners);
    }

    runTasks();

    if (hasKeyPressedListeners && whenKeyPressedListeners) {
        // A snapshot, as listeners may register or drop keys; taken out of
        // the member for the walk so that a nested step gets its own.
        std::vector<rt::Dynamic> names = std::move(keyNames_);
        whenKeyPressedListeners->keysInto(names);
        for (const rt::Dynamic& name : names) {
            std::string converted;
            const std::string& control = name.isString() ? name.stringValue() : (converted = name.toString());
            const bool pressed = input.pressed(control);
            const bool released = input.released(control);
            if (pressed || released) invokeListeners3(whenKeyPressedListeners->get(name).asArray(), pressed, released);
        }
        names.clear();
        keyNames_ = std::move(names);
    }

    invokeListeners2(whenUpdatedListeners, elapsed);

    if (!NO_PHYSICS && world) {
        world->step(PHYSICS_STEP, PHYSICS_ITERATIONS, PHYSICS_ITERATIONS);
        world->clearForces();
        if (DEBUG_DRAW) world->drawDebugData();
    }

    if (regions && !regions->isEmpty()) {
        auto& it = regions->iterator();
        while (it.hasNext())
            if (ActorPtr region = it.next()) region->innerUpdate(elapsed, true);
    }

    disableCollisionList.clear();
    if (collisionPairs && !collisionPairs->isEmpty()) collisionPairs->clear();

    if (services_.animations) services_.animations->updateAll(elapsed);

    runActorPass(elapsed);

    for (const ActorPtr& a : disableCollisionList) a->handlesCollisions = false;

    for (const auto& tile : animatedTiles) {
        tile->update(elapsed);
        if (tile->updateSource) tileUpdated = true;
    }

    if (layers) {
        auto& it = layers->iterator();
        while (it.hasNext())
            if (LayerPtr layer = it.next()) layer->updatePosition(cameraX, cameraY, elapsed);
    }

    if (!NO_PHYSICS && DEBUG_DRAW && debugLayer) {
        debugLayer->setX(-cameraX);
        debugLayer->setY(-cameraY);
    }

    if (isShaking) {
        shakeTimer -= STEP_SIZE;
        if (shakeTimer <= 0) {
            stopShakingScreen();
            return;
        }
        const double w = screenWidth;
        const double h = screenHeight;
        const double r1 = services_.random->random();
        const double r2 = services_.random->random();
        master->setX(SCALE * (2 * shakeIntensity * w * r1 - w * shakeIntensity));
        master->setY(SCALE * (2 * shakeIntensity * h * r2 - h * shakeIntensity));
    }
}

namespace {

constexpr std::uint64_t NEVER = std::numeric_limits<std::uint64_t>::max();

// The walk a task is first due in when counted down from walk `counted` by
// `step`: the next one for a timer already out, or for a step that counts
// nothing (every walk reaches it then).
std::uint64_t dueAfter(const behavior::TimedTask& task, std::uint64_t counted, int step) {
    if (task.timer <= 0 || step <= 0) return counted + 1;
    const auto by = static_cast<std::uint64_t>(step);
    return counted + (static_cast<std::uint64_t>(task.timer) + by - 1) / by;
}

// Takes into the task's timer the walks its slot counted past it.
void takeCount(behavior::TimedTask* task, std::uint64_t counted, int step) {
    if (!task || !task->counting || counted <= task->countedTo) return;
    const auto walks = static_cast<std::int64_t>(counted - task->countedTo);
    task->timer = static_cast<int>(task->timer - walks * step);
    task->countedTo = counted;
}

}  // namespace

inline std::uint64_t Engine::countedFor(std::uint64_t listing) const {
    if (!countsUnreached_) return 0;
    return walkingDue_ && listing > reachedListing_ ? taskWalk_ - 1 : taskWalk_;
}

// The list was changed past addTask and removeTask when its length or its
// ends are not the slots' (an entry between is found when reached).
inline bool Engine::slotsMatch() const {
    if (tasks.size() != taskSlots_.size()) return false;
    return tasks.empty() || (tasks.front().get() == taskSlots_.front().task && tasks.back().get() == taskSlots_.back().task);
}

inline void Engine::markSweep(TaskSlot& slot) {
    slot.sweep = 1;
    sweepFrom_ = std::min<std::uint64_t>(sweepFrom_, slot.listing);
}

inline void Engine::setDue(TaskSlot& slot, std::uint64_t due) {
    if (!wheelValid_) {
        slot.due = due;
        return;
    }
    slot.due = std::max(due, dueTasks_.base());
    dueTasks_.add(slot.due, slot.listing);
}

// A walk reaches the tasks due in it, taken from the wheel of due walks in
// list order (the listing numbers grow along the list), and leaves the
// others untouched: every walk counts every listed task down, which the
// slots hold as the walks since its timer was last brought up to date.
// An action may add or remove tasks (or its own); one added due in this
// walk comes after those listed before it, as at the end of the list.
//
// What the slots cannot see (a pause, a death, a task's fields set by
// name, a task listed twice, a list changed past addTask) makes the walk
// reach every task by position, from that point on and in the next walk,
// as every walk once did: it re-reads the length each time, visits each
// task at most once, and when the list moved under it resumes from the
// front, passing over tasks already visited. A walk that finds a task held
// by a pause asks for the next. Finished tasks, and those that went with a
// recycle during the walk, leave in one pass after it from the first of
// them on, so a step in which many end costs no more than one pass.
void Engine::runTasks() {
    if (slotStep_ != STEP_SIZE) {
        // What the slots counted in the old step goes into the timers first.
        syncSlots();
        slotStep_ = STEP_SIZE;
        behavior::TimedTask::visitAll = true;
    }
    if (!slotsMatch()) rebuildSlots();
    const bool pausedBefore = paused;
    const bool dueOnly = !behavior::TimedTask::visitAll && !duplicates_ && !paused && taskWalks_ == 0;
    if (!dueOnly) {
        // From here on the walks count what they reach (a walk under way
        // here is one that runs this one from an action).
        if (walkingDue_) reachAllFrom(taskWalk_);
        else syncSlots();
        countsUnreached_ = false;
        wheelValid_ = false;
    }
    const std::uint64_t walk = ++taskWalk_;
    behavior::TimedTask::visitAll = false;
    bool finished = false;
    bool held = false;
    bool metTwice = false;
    ++taskWalks_;

    // Counts the task down as reached in this walk; true when its action is due.
    auto reach = [&](TaskSlot& slot, behavior::TimedTask& task) {
        task.visitedInWalk = walk;
        if (task.counting) {
            takeCount(&task, countedFor(slot.listing), slotStep_);
            task.countedTo = std::max(task.countedTo, walk);
        }
        slot.actor = task.actor.get();
        // Ticked by the step as it is now: an action may have changed it.
        if (!task.done && !(tasksDroppedInWalk_ && task.leftWithActor()) && task.tick(STEP_SIZE, paused)) return true;
        if (task.done) {
            finished = true;
            markSweep(slot);
        } else if (task.actor ? task.actor->isPaused() : paused) {
            held = true;
        }
        if (task.counting && !task.done) setDue(slot, dueAfter(task, task.countedTo, slotStep_));
        return false;
    };
    auto after = [&](TaskSlot& ran, behavior::TimedTask& task) {
        ran.actor = task.actor.get();
        if (task.done) markSweep(ran);
        else if (task.counting) setDue(ran, dueAfter(task, task.countedTo, slotStep_));
    };

    std::size_t i = 0;
    if (dueOnly) {
        if (!wheelValid_ || dueTasks_.base() != walk || dueTasks_.size() > 2 * taskSlots_.size() + behavior::TaskWheel::SPAN)
            rebuildWheel(walk);
        walkingDue_ = true;
        reachedListing_ = 0;
        // Where the last one was: the next is at or after it.
        std::size_t near = 0;
        while (walkingDue_ && dueTasks_.take(dueNow_)) {
            for (std::size_t k = 0; k < dueNow_.size() && walkingDue_; ++k) {
                const std::uint64_t listing = dueNow_[k];
                std::size_t at = near < taskSlots_.size() && taskSlots_[near].listing == listing ? near : slotOf(listing, near);
                near = at + 1;
                // Left behind by a task that went or is due in another walk.
                if (at == taskSlots_.size() || taskSlots_[at].listing != listing || (taskSlots_[at].task && taskSlots_[at].due != walk))
                    continue;
                TaskSlot& slot = taskSlots_[at];
                behavior::TimedTask* task = slot.task;
                if (task != tasks[at].get()) {
                    // The list was changed past addTask.
                    reachAllFrom(walk);
                    rebuildSlots();
                    break;
                }
                if (!task) {
                    finished = true;
                    markSweep(slot);
                    continue;
                }
                if (task->visitedInWalk == walk) {
                    metTwice = true;
                    continue;
                }
                const bool runs = reach(slot, *task);
                reachedListing_ = listing;
                if (!runs) continue;
                const TaskPtr keep = tasks[at];
                const std::size_t ranAt = at;
                walkAt_ = at;
                task->run(keep);
                finished = finished || task->done;
                const bool inPlace = ranAt < tasks.size() && tasks[ranAt] == keep;
                if (!inPlace || at >= taskSlots_.size() || taskSlots_[at].listing != listing) {
                    at = slotOf(listing, 0);
                    near = at + 1;
                }
                if (at < taskSlots_.size() && taskSlots_[at].listing == listing && taskSlots_[at].task == task) after(taskSlots_[at], *task);
                if (walkingDue_ && (paused != pausedBefore || behavior::TimedTask::visitAll || taskWalk_ != walk || STEP_SIZE != slotStep_ ||
                                    duplicates_ || !wheelValid_ || !slotsMatch()))
                    reachAllFrom(walk);
                if (!walkingDue_) i = inPlace ? ranAt + 1 : 0;
            }
        }
        if (walkingDue_) {
            walkingDue_ = false;
            dueTasks_.advance();
        } else {
            if (!slotsMatch()) rebuildSlots();
        }
    }
    if (!dueOnly || !countsUnreached_) {
        while (i < tasks.size()) {
            if (taskSlots_.size() != tasks.size() || taskSlots_[i].task != tasks[i].get()) rebuildSlots();
            TaskSlot& slot = taskSlots_[i];
            behavior::TimedTask* task = slot.task;
            if (!task) {
                finished = true;
                markSweep(slot);
                ++i;
                continue;
            }
            if (task->visitedInWalk == walk) {
                metTwice = true;
                ++i;
                continue;
            }
            if (!reach(slot, *task)) {
                ++i;
                continue;
            }
            const TaskPtr keep = tasks[i];
            walkAt_ = i;
            task->run(keep);
            finished = finished || task->done;
            const bool inPlace = i < tasks.size() && tasks[i] == keep;
            if (inPlace && i < taskSlots_.size() && taskSlots_[i].task == task) {
                after(taskSlots_[i], *task);
            } else {
                for (TaskSlot& ran : taskSlots_)
                    if (ran.task == task) after(ran, *task);
            }
            i = inPlace ? i + 1 : 0;
        }
    }
    --taskWalks_;
    walkAt_ = 0;
    if (taskWalks_ == 0 && !countsUnreached_) {
        // Every task was counted in this walk: the slots count from here.
        countsUnreached_ = true;
        wheelValid_ = false;
    }
    if (held || paused) behavior::TimedTask::visitAll = true;
    if (!dueOnly && !metTwice) duplicates_ = false;
    if (!finished && !tasksDroppedInWalk_) return;
    const bool dropped = tasksDroppedInWalk_ && taskWalks_ == 0;
    if (dropped) tasksDroppedInWalk_ = false;
    // A task ended by name may be one the walk did not reach.
    const bool all = behavior::TimedTask::visitAll || duplicates_;
    const std::size_t from = all ? 0 : slotOf(sweepFrom_, 0);
    if (from >= tasks.size()) return;
    removeTasksWhere(
        [dropped, all](const TaskPtr& t, TaskSlot& slot) {
            if (!all && !slot.sweep) return false;
            if (!t) return true;
            // A recycle took these out of its actor's count already.
            if (t->leftWithActor()) return dropped || t->done;
            slot.sweep = 0;
            if (!t->done) return false;
            if (t->actor && t->actor->listedTasks > 0) --t->actor->listedTasks;
            return true;
        },
        from);
}

// Takes the entries `ends(task, slot)` picks out of the list from `from`
// on, and their slots with them, each task's count taken into its timer
// as it goes.
template <class Ends>
void Engine::removeTasksWhere(Ends ends, std::size_t from) {
    if (!slotsMatch()) {
        rebuildSlots();
        from = 0;
    }
    const std::size_t n = tasks.size();
    if (from >= n) return;
    // The marks before `from` stay; those from it on are all seen here.
    const bool seesMarks = from == 0 || sweepFrom_ >= taskSlots_[from].listing;
    std::uint64_t lowestMark = NEVER;
    bool unknown = false;
    std::size_t kept = from;
    for (std::size_t at = from; at < n; ++at) {
        TaskSlot& slot = taskSlots_[at];
        if (slot.task != tasks[at].get()) {
            slot = newSlot(tasks[at]);
            slot.sweep = 1;
            if (tasks[at] && tasks[at]->actor) ++tasks[at]->actor->listedTasks;
            unknown = true;
        }
        if (ends(tasks[at], slot)) {
            takeCount(slot.task, countedFor(slot.listing), slotStep_);
            continue;
        }
        if (slot.sweep) lowestMark = std::min<std::uint64_t>(lowestMark, slot.listing);
        if (kept != at) {
            tasks[kept].swap(tasks[at]);
            taskSlots_[kept] = slot;
        }
        ++kept;
    }
    if (seesMarks) sweepFrom_ = lowestMark;
    if (kept != n) {
        taskSlots_.resize(kept);
        behavior::TimedTask::letGo(tasks, kept);
    }
    // A slot made here for a task the slots did not know has no number yet.
    if (unknown) rebuildSlots();
}

// A slot for a task the slots did not know: reached in the next walk.
Engine::TaskSlot Engine::newSlot(const TaskPtr& task) {
    TaskSlot slot;
    slot.task = task.get();
    if (!task) return slot;
    if (!task->counting) {
        task->counting = true;
        task->countedTo = std::max(task->countedTo, taskWalks_ > 0 ? taskWalk_ - 1 : taskWalk_);
        task->listedIn = weak_from_this();
    }
    slot.actor = task->actor.get();
    slot.due = task->countedTo + 1;
    return slot;
}


// The first slot of `listing` or above, searched from `near` on when the
// slots before it are all below (else in the whole list).
std::size_t Engine::slotOf(std::uint64_t listing, std::size_t near) const {
    const std::size_t n = taskSlots_.size();
    std::size_t lo = 0;
    std::size_t hi = n;
    if (near < n && taskSlots_[near].listing <= listing) {
        if (taskSlots_[near].listing == listing) return near;
        // Steps doubling from there, then a search within the last one.
        std::size_t step = 1;
        lo = near + 1;
        while (lo + step <= n && taskSlots_[lo + step - 1].listing < listing) step *= 2;
        hi = std::min(n, lo + step);
        lo += step / 2;
    }
    const auto found = std::lower_bound(taskSlots_.begin() + static_cast<std::ptrdiff_t>(lo), taskSlots_.begin() + static_cast<std::ptrdiff_t>(hi),
                                        listing, [](const TaskSlot& slot, std::uint64_t v) { return slot.listing < v; });
    return static_cast<std::size_t>(found - taskSlots_.begin());
}




// The list was changed past addTask and removeTask (a test, a scene's
// end): the slots are found again by task, in order, what is new is
// reached in the next walk, and the slots are numbered again.
void Engine::rebuildSlots() {
    if (walkingDue_) reachAllFrom(taskWalk_);
    std::vector<TaskSlot> old;
    old.swap(taskSlots_);
    taskSlots_.reserve(tasks.size());
    std::size_t from = 0;
    for (const TaskPtr& t : tasks) {
        std::size_t at = from;
        while (at < old.size() && old[at].task != t.get()) ++at;
        if (at < old.size()) {
            taskSlots_.push_back(old[at]);
            from = at + 1;
        } else {
            taskSlots_.push_back(newSlot(t));
            taskSlots_.back().sweep = 1;
            // Counted, so that a recycle of its actor finds it.
            if (t && t->actor) ++t->actor->listedTasks;
        }
        taskSlots_.back().listing = ++listings_;
    }
    sweepFrom_ = 0;
    duplicates_ = true;
    wheelValid_ = false;
}

// Files every slot by its due walk, for walks from `walk` on.
void Engine::rebuildWheel(std::uint64_t walk) {
    dueTasks_.reset(walk);
    for (TaskSlot& slot : taskSlots_) {
        if (slot.due == NEVER && slot.task) continue;
        // One that should have been reached already is reached now.
        slot.due = std::max(slot.due, walk);
        dueTasks_.add(slot.due, slot.listing);
    }
    wheelValid_ = true;
}

// Takes every slot's count into its task's timer.
void Engine::syncSlots() {
    const std::size_t n = std::min(tasks.size(), taskSlots_.size());
    for (std::size_t j = 0; j < n; ++j)
        if (taskSlots_[j].task == tasks[j].get()) takeCount(taskSlots_[j].task, countedFor(taskSlots_[j].listing), slotStep_);
}

void Engine::syncTask(behavior::TimedTask& task) {
    for (const TaskSlot& slot : taskSlots_)
        if (slot.task == &task) takeCount(&task, countedFor(slot.listing), slotStep_);
}

// The walk of due tasks under way reaches every task from here on: what
// the slots counted goes into the timers, and the tasks counted in this
// walk so far count as visited in it, as reaching them would have made
// them.
void Engine::reachAllFrom(std::uint64_t walk) {
    if (!walkingDue_) return;
    const std::size_t n = std::min(tasks.size(), taskSlots_.size());
    for (std::size_t j = 0; j < n; ++j) {
        const TaskSlot& slot = taskSlots_[j];
        behavior::TimedTask* task = slot.task;
        if (!task || task != tasks[j].get()) continue;
        const std::uint64_t counted = std::max(countedFor(slot.listing), task->countedTo);
        takeCount(task, countedFor(slot.listing), slotStep_);
        if (counted == walk) task->visitedInWalk = walk;
    }
    walkingDue_ = false;
    countsUnreached_ = false;
    wheelValid_ = false;
}

void Engine::clearTasks() {
    if (walkingDue_) reachAllFrom(taskWalk_);
    else syncSlots();
    tasks.clear();
    taskSlots_.clear();
    duplicates_ = false;
    wheelValid_ = false;
}

// An actor's timers go with its recycle. While the task walk runs they
// leave at its end, and the walk passes over them as if they were gone
// already (their count stops here).
void Engine::dropTasksOf(engine::SceneActor& actor) {
    actor.tasksDroppedUpTo = behavior::TimedTask::listings;
    const int listed = actor.listedTasks;
    actor.listedTasks = 0;
    if (listed > 0 && behavior::TimedTask::actorTies != actorTiesSeen_) {
        if (!slotsMatch()) rebuildSlots();
        for (std::size_t j = 0; j < tasks.size(); ++j) taskSlots_[j].actor = tasks[j] ? tasks[j]->actor.get() : nullptr;
        actorTiesSeen_ = behavior::TimedTask::actorTies;
    }
    if (taskWalks_ > 0) tasksDroppedInWalk_ = true;
    if (listed == 0) return;
    if (!slotsMatch()) rebuildSlots();
    // The list counts the tasks of an actor, or more: the running task's
    // slot first, then from the newest until all are found.
    int left = listed;
    std::size_t first = taskSlots_.size();
    auto found = [&](std::size_t j) {
        TaskSlot& slot = taskSlots_[j];
        if (slot.actor != &actor || !slot.task || slot.task != tasks[j].get()) return false;
        if (taskWalks_ == 0) {
            first = std::min(first, j);
            return true;
        }
        if (slot.due == NEVER) return false;
        takeCount(slot.task, countedFor(slot.listing), slotStep_);
        slot.task->counting = false;
        slot.due = NEVER;
        markSweep(slot);
        return true;
    };
    if (taskWalks_ > 0 && walkAt_ < taskSlots_.size() && found(walkAt_)) --left;
    for (std::size_t j = taskSlots_.size(); j-- > 0 && left > 0;)
        if ((taskWalks_ == 0 || j != walkAt_) && found(j)) --left;
    if (taskWalks_ == 0 && first < taskSlots_.size())
        removeTasksWhere([&actor](const TaskPtr& t, TaskSlot& slot) { return t && slot.actor == &actor; }, first);
}

void Engine::runActorPass(double elapsed) {
    if (!allActors || allActors->isEmpty()) return;
    const double camX = cameraX / SCALE;
    const double camY = cameraY / SCALE;
    auto& it = allActors->iterator();
    while (it.hasNext()) {
        // Parked and dead actors are passed over without a share taken; the
        // rest are held, as their step may change the table.
        const ActorPtr& listed = it.nextInPlace();
        if (!listed || listed->dead || listed->recycled) continue;
        ActorPtr a = listed;

        bool onScreen;
        if (a->physicsMode == models::PhysicsMode::NORMAL_PHYSICS && !a->isBodyActive()) {
            onScreen = false;
        } else {
            onScreen = a->colX + a->cacheWidth >= camX - paddingLeft && a->colY + a->cacheHeight >= camY - paddingTop &&
                       camX + screenWidth + paddingRight > a->colX && camY + screenHeight + paddingBottom > a->colY;
        }

        if (a->killLeaveScreen && !onScreen) {
            recycleActor(a);
        } else {
            const bool active = a->physicsMode == models::PhysicsMode::NORMAL_PHYSICS ? a->isBodyActive() : onScreen;
            if (active || a->alwaysSimulate || a->isHUD) a->innerUpdate(elapsed, false);
        }
        if (a->dead) disableCollisionList.push_back(a);
    }
}

void Engine::addTask(const TaskPtr& task) {
    // One a recycle took out during this walk comes back at the end, as
    // if it had gone at once. A task held only by the caller's pointer,
    // when that is none of the list's own, is in no list (a reused actor's
    // new timers, made in the walk that recycled it): nothing to search.
    const std::less<const TaskPtr*> before;
    const bool mayBeListed = task.use_count() > 1 || (!before(&task, tasks.data()) && before(&task, tasks.data() + tasks.size()));
    if (task && tasksDroppedInWalk_ && mayBeListed && task->leftWithActor())
        removeTasksWhere([&task](const TaskPtr& t, TaskSlot&) { return t == task; });
    if (!slotsMatch()) rebuildSlots();
    // Listed already: both entries are reached in every walk while it is.
    if (task && task->counting && mayBeListed && std::find(tasks.begin(), tasks.end(), task) != tasks.end()) duplicates_ = true;
    else if (task) task->counting = false;
    tasks.push_back(task);
    taskSlots_.push_back(newSlot(task));
    TaskSlot& slot = taskSlots_.back();
    slot.listing = ++listings_;
    if (!task) {
        // Reached, and taken out, by the next walk or the one under way.
        markSweep(slot);
        if (wheelValid_) dueTasks_.add(0, slot.listing);
        return;
    }
    setDue(slot, dueAfter(*task, task->countedTo, slotStep_));
    // Held or ended by its actor: the walks reach every task while it may be.
    const auto& actor = task->actor;
    if (actor && (!actor->isAlive() || actor->life != task->actorLife || actor->isPaused())) behavior::TimedTask::visitAll = true;
    task->listedAs = ++behavior::TimedTask::listings;
    task->droppedWithEarlierActor = false;
    if (task->actor) ++task->actor->listedTasks;
}

void Engine::removeTask(const TaskPtr& task) {
    auto found = std::find(tasks.begin(), tasks.end(), task);
    if (found == tasks.end()) return;
    if (task && task->actor && task->actor->listedTasks > 0 && !task->leftWithActor()) --task->actor->listedTasks;
    auto at = static_cast<std::size_t>(found - tasks.begin());
    if (!slotsMatch() || taskSlots_[at].task != task.get()) rebuildSlots();
    takeCount(task.get(), countedFor(taskSlots_[at].listing), slotStep_);
    taskSlots_.erase(taskSlots_.begin() + static_cast<std::ptrdiff_t>(at));
    tasks.erase(found);
}

}  // namespace com::tessary
