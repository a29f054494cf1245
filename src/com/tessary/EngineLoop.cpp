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
#include <functional>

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
            ActorPtr a = it.next();
            if (!a) continue;
            if (a->physicsMode == models::PhysicsMode::NORMAL_PHYSICS && !a->hasBody()) continue;
            if (a->animationNeedsUpdate()) a->showAnimationFrame(Config::antialias);
            if (a->dead || a->dying) {
                removeActor(a);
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

// Walks the tasks by position, re-reading the length each time. A task's
// action may add or remove other tasks (or its own); each task is visited
// at most once per walk, and when the list moved under the walk it resumes
// from the front, passing over tasks already visited, so none is skipped.
// A task whose action is not due is only counted down, which calls nothing
// and cannot move the list, so it is not even held. Finished tasks, and
// those that went with a recycle during the walk, leave in one pass after
// it, so a step in which many end costs no more than one walk.
void Engine::runTasks() {
    const std::uint64_t walk = ++taskWalk_;
    bool finished = false;
    std::size_t i = 0;
    ++taskWalks_;
    while (i < tasks.size()) {
        behavior::TimedTask* task = tasks[i].get();
        if (!task || task->visitedInWalk == walk) {
            finished = finished || !task;
            ++i;
            continue;
        }
        task->visitedInWalk = walk;
        if (task->done || (tasksDroppedInWalk_ && task->leftWithActor()) || !task->tick(STEP_SIZE, paused)) {
            finished = finished || task->done;
            ++i;
            continue;
        }
        const TaskPtr held = tasks[i];
        task->run();
        finished = finished || task->done;
        const bool inPlace = i < tasks.size() && tasks[i] == held;
        i = inPlace ? i + 1 : 0;
    }
    --taskWalks_;
    if (!finished && !tasksDroppedInWalk_) return;
    const bool dropped = tasksDroppedInWalk_ && taskWalks_ == 0;
    if (dropped) tasksDroppedInWalk_ = false;
    behavior::TimedTask::removeIf(tasks, [dropped](const TaskPtr& t) {
        if (!t) return true;
        // A recycle took these out of its actor's count already.
        if (t->leftWithActor()) return dropped || t->done;
        if (!t->done) return false;
        if (t->actor && t->actor->listedTasks > 0) --t->actor->listedTasks;
        return true;
    });
}

void Engine::runActorPass(double elapsed) {
    if (!allActors || allActors->isEmpty()) return;
    const double camX = cameraX / SCALE;
    const double camY = cameraY / SCALE;
    auto& it = allActors->iterator();
    while (it.hasNext()) {
        ActorPtr a = it.next();
        if (!a || a->dead || a->recycled) continue;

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
        behavior::TimedTask::removeIf(tasks, [&task](const TaskPtr& t) { return t == task; });
    tasks.push_back(task);
    if (!task) return;
    task->listedAs = ++behavior::TimedTask::listings;
    task->droppedWithEarlierActor = false;
    if (task->actor) ++task->actor->listedTasks;
}

void Engine::removeTask(const TaskPtr& task) {
    auto found = std::find(tasks.begin(), tasks.end(), task);
    if (found == tasks.end()) return;
    if (task && task->actor && task->actor->listedTasks > 0 && !task->leftWithActor()) --task->actor->listedTasks;
    tasks.erase(found);
}

}  // namespace com::tessary
