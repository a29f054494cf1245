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

// Walks the tasks by position, re-reading the length each time. A task's
// action may add or remove other tasks (or its own); each task is visited
// at most once per walk, and when the list moved under the walk it resumes
// from the front, passing over tasks already visited, so none is skipped.
//
// A task is reached only in the walk its slot says it is due in: the walks
// before only count it down in the slot, which is all reaching it would
// do while nothing it depends on changes where the slots cannot see it.
// What can (a pause, a death, a task's fields set by name, a task listed
// twice) makes the walk reach every task, from that point on and in the
// next walk; a walk that finds a task held by a pause asks for the next.
// Finished tasks, and those that went with a recycle during the walk,
// leave in one pass after it, so a step in which many end costs no more
// than one walk.
void Engine::runTasks() {
    const std::uint64_t walk = ++taskWalk_;
    if (slotStep_ != STEP_SIZE) {
        // What the slots counted in the old step goes into the timers first.
        syncSlots();
        slotStep_ = STEP_SIZE;
        behavior::TimedTask::visitAll = true;
    }
    const bool pausedBefore = paused;
    bool passOver = !behavior::TimedTask::visitAll && !duplicates_ && !paused && taskWalks_ == 0;
    const bool reachesAll = !passOver;
    behavior::TimedTask::visitAll = false;
    bool finished = false;
    bool held = false;
    bool metTwice = false;
    std::size_t i = 0;
    ++taskWalks_;
    while (i < tasks.size()) {
        if (taskSlots_.size() != tasks.size() || taskSlots_[i].task != tasks[i].get()) rebuildSlots();
        if (passOver) {
            // The run of tasks not due: counted in their slots, nothing called.
            TaskSlot* at = taskSlots_.data() + i;
            TaskSlot* const end = taskSlots_.data() + taskSlots_.size();
            const TaskPtr* listed = tasks.data() + i;
            while (at != end && at->due > walk && at->task == listed->get()) {
                at->counted = walk;
                ++at;
                ++listed;
            }
            i = static_cast<std::size_t>(at - taskSlots_.data());
            if (i == tasks.size()) break;
            if (at->task != listed->get()) continue;
        }
        TaskSlot& slot = taskSlots_[i];
        behavior::TimedTask* task = slot.task;
        if (!task) {
            finished = true;
            slot.sweep = true;
            ++i;
            continue;
        }
        if (task->visitedInWalk == walk) {
            metTwice = true;
            ++i;
            continue;
        }
        task->visitedInWalk = walk;
        if (task->counting) {
            takeCount(task, slot.counted, slotStep_);
            task->countedTo = std::max(task->countedTo, walk);
            slot.counted = std::max(slot.counted, walk);
        }
        slot.actor = task->actor.get();
        // Ticked by the step as it is now: an action may have changed it.
        if (task->done || (tasksDroppedInWalk_ && task->leftWithActor()) || !task->tick(STEP_SIZE, paused)) {
            if (task->done) {
                finished = true;
                slot.sweep = true;
            } else if (task->actor ? task->actor->isPaused() : paused) {
                held = true;
            }
            if (task->counting) slot.due = dueAfter(*task, slot.counted, slotStep_);
            ++i;
            continue;
        }
        const TaskPtr keep = tasks[i];
        walkAt_ = i;
        task->run();
        finished = finished || task->done;
        if (passOver && (paused != pausedBefore || behavior::TimedTask::visitAll || taskWalk_ != walk || STEP_SIZE != slotStep_)) {
            passOver = false;
            passedInWalk(walk);
        }
        const bool inPlace = i < tasks.size() && tasks[i] == keep;
        auto after = [&](TaskSlot& ran) {
            ran.actor = task->actor.get();
            if (task->counting) ran.due = dueAfter(*task, ran.counted, slotStep_);
            ran.sweep = ran.sweep || task->done;
        };
        if (inPlace && i < taskSlots_.size() && taskSlots_[i].task == task) {
            after(taskSlots_[i]);
        } else {
            for (TaskSlot& ran : taskSlots_)
                if (ran.task == task) after(ran);
        }
        i = inPlace ? i + 1 : 0;
    }
    --taskWalks_;
    walkAt_ = 0;
    if (held || paused) behavior::TimedTask::visitAll = true;
    if (reachesAll && !metTwice) duplicates_ = false;
    if (!finished && !tasksDroppedInWalk_) return;
    const bool dropped = tasksDroppedInWalk_ && taskWalks_ == 0;
    if (dropped) tasksDroppedInWalk_ = false;
    // A task ended by name may be one the walk did not reach.
    const bool all = behavior::TimedTask::visitAll || duplicates_;
    removeTasksWhere([dropped, all](const TaskPtr& t, TaskSlot& slot) {
        if (!all && !slot.sweep) return false;
        if (!t) return true;
        // A recycle took these out of its actor's count already.
        if (t->leftWithActor()) return dropped || t->done;
        slot.sweep = false;
        if (!t->done) return false;
        if (t->actor && t->actor->listedTasks > 0) --t->actor->listedTasks;
        return true;
    });
}

// Takes the entries `ends(task, slot)` picks out of the list and their
// slots with them, each task's count taken into its timer as it goes.
template <class Ends>
void Engine::removeTasksWhere(Ends ends) {
    if (taskSlots_.size() != tasks.size()) rebuildSlots();
    const std::size_t n = tasks.size();
    std::size_t kept = 0;
    for (std::size_t at = 0; at < n; ++at) {
        TaskSlot& slot = taskSlots_[at];
        if (slot.task != tasks[at].get()) slot = newSlot(tasks[at]);
        if (ends(tasks[at], slot)) {
            takeCount(slot.task, slot.counted, slotStep_);
            continue;
        }
        if (kept != at) {
            tasks[kept].swap(tasks[at]);
            taskSlots_[kept] = slot;
        }
        ++kept;
    }
    if (kept == n) return;
    taskSlots_.resize(kept);
    behavior::TimedTask::letGo(tasks, kept);
}

// A slot for a task the slots did not know: reached in the next walk.
Engine::TaskSlot Engine::newSlot(const TaskPtr& task) {
    TaskSlot slot;
    slot.task = task.get();
    slot.sweep = true;
    if (!task) return slot;
    if (!task->counting) {
        task->counting = true;
        task->countedTo = std::max(task->countedTo, taskWalks_ > 0 ? taskWalk_ - 1 : taskWalk_);
        task->listedIn = weak_from_this();
    }
    slot.actor = task->actor.get();
    slot.counted = task->countedTo;
    slot.due = slot.counted + 1;
    return slot;
}

// The list was changed past addTask and removeTask (a test, a scene's
// end): the slots are found again by task, in order, and what is new is
// reached in the next walk.
void Engine::rebuildSlots() {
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
        }
    }
    duplicates_ = true;
}

// Takes every slot's count into its task's timer.
void Engine::syncSlots() {
    const std::size_t n = std::min(tasks.size(), taskSlots_.size());
    for (std::size_t j = 0; j < n; ++j)
        if (taskSlots_[j].task == tasks[j].get()) takeCount(taskSlots_[j].task, taskSlots_[j].counted, slotStep_);
}

void Engine::syncTask(behavior::TimedTask& task) {
    for (const TaskSlot& slot : taskSlots_)
        if (slot.task == &task) takeCount(&task, slot.counted, slotStep_);
}

// The walk stops passing over tasks: the ones it passed over so far count
// as visited in it, as reaching them would have made them.
void Engine::passedInWalk(std::uint64_t walk) {
    const std::size_t n = std::min(tasks.size(), taskSlots_.size());
    for (std::size_t j = 0; j < n; ++j) {
        const TaskSlot& slot = taskSlots_[j];
        if (slot.counted == walk && slot.task && slot.task == tasks[j].get()) slot.task->visitedInWalk = walk;
    }
}

void Engine::clearTasks() {
    syncSlots();
    tasks.clear();
    taskSlots_.clear();
    duplicates_ = false;
}

// An actor's timers go with its recycle. While the task walk runs they
// leave at its end, and the walk passes over them as if they were gone
// already (their count stops here).
void Engine::dropTasksOf(engine::SceneActor& actor) {
    actor.tasksDroppedUpTo = behavior::TimedTask::listings;
    const int listed = actor.listedTasks;
    actor.listedTasks = 0;
    if (listed > 0 && behavior::TimedTask::actorTies != actorTiesSeen_) {
        if (taskSlots_.size() != tasks.size()) rebuildSlots();
        for (std::size_t j = 0; j < tasks.size(); ++j) taskSlots_[j].actor = tasks[j] ? tasks[j]->actor.get() : nullptr;
        actorTiesSeen_ = behavior::TimedTask::actorTies;
    }
    if (taskWalks_ == 0) {
        if (listed > 0) removeTasksWhere([&actor](const TaskPtr& t, TaskSlot& slot) { return t && slot.actor == &actor; });
        return;
    }
    tasksDroppedInWalk_ = true;
    if (listed == 0) return;
    if (taskSlots_.size() != tasks.size()) rebuildSlots();
    // The list counts the tasks of an actor, or more: the running task's
    // slot first, then until all are found.
    int left = listed;
    auto stop = [&](std::size_t j) {
        TaskSlot& slot = taskSlots_[j];
        if (slot.actor != &actor || !slot.task || slot.due == NEVER || slot.task != tasks[j].get()) return false;
        takeCount(slot.task, slot.counted, slotStep_);
        slot.task->counting = false;
        slot.due = NEVER;
        slot.sweep = true;
        return true;
    };
    if (walkAt_ < taskSlots_.size() && stop(walkAt_)) --left;
    for (std::size_t j = 0; j < taskSlots_.size() && left > 0; ++j)
        if (j != walkAt_ && stop(j)) --left;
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
    if (taskSlots_.size() != tasks.size()) rebuildSlots();
    // Listed already: both entries are reached in every walk while it is.
    if (task && task->counting && mayBeListed && std::find(tasks.begin(), tasks.end(), task) != tasks.end()) duplicates_ = true;
    else if (task) task->counting = false;
    tasks.push_back(task);
    taskSlots_.push_back(newSlot(task));
    if (!task) return;
    TaskSlot& slot = taskSlots_.back();
    slot.due = dueAfter(*task, slot.counted, slotStep_);
    slot.sweep = false;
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
    const auto at = static_cast<std::size_t>(found - tasks.begin());
    if (taskSlots_.size() != tasks.size() || taskSlots_[at].task != task.get()) rebuildSlots();
    takeCount(task.get(), taskSlots_[at].counted, slotStep_);
    taskSlots_.erase(taskSlots_.begin() + static_cast<std::ptrdiff_t>(at));
    tasks.erase(found);
}

}  // namespace com::tessary
