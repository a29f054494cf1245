#pragma once
// An actor as the engine's loop, camera, pause and drawing pass see it.
// Positions and boxes are in game pixels.

#include "framework/geom/Point.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class b2Body;

namespace com::tessary::models::actor {
class ActorType;
}

namespace com::tessary::behavior {
class BehaviorManager;
}

namespace com::tessary::engine {

class SceneLayer;

class SceneActor {
public:
    // Whoever files the collision box (a group's grid) and must hear when it
    // changes; `entry` is the watcher's own index of the filing.
    class BoxWatcher {
    public:
        virtual void boxChanged(int entry) = 0;

    protected:
        ~BoxWatcher() = default;
    };
    struct BoxWatch {
        BoxWatcher* watcher = nullptr;
        int entry = 0;
    };

    virtual ~SceneActor() = default;
    int ID = 0;
    int typeID = 0;
    int groupID = 0;
    // 0 normal (rigid body), 1 simple, 2 minimal.
    int physicsMode = 0;

    double realX = 0, realY = 0;
    double drawX = 0, drawY = 0;
    // Top-left and size of the collision box. Whoever writes them calls
    // boxChanged() after, so that the groups' grids file the new box.
    double colX = 0, colY = 0;
    double cacheWidth = 0, cacheHeight = 0;
    // The filings of the box; the watchers add and take their own entries
    // and drop them before they go (a group's members outlive its grid).
    std::vector<BoxWatch> boxWatches;

    bool killLeaveScreen = false;
    bool alwaysSimulate = false;
    bool isHUD = false;
    bool isCamera = false;
    bool dead = false;
    bool dying = false;
    bool recycled = false;
    bool destroyed = false;
    bool paused = false;
    bool handlesCollisions = true;
    bool updateMatrix = false;
    bool resetOrigin = false;
    bool smoothMove = false;
    bool firstMove = false;
    bool lastScreenState = false;
    bool lastSceneState = false;
    bool continuousCollision = false;
    bool defaultGravity = false;
    // Framework timer value when the actor came (back) into play, ms.
    double createTime = 0;
    // Counts the times the actor came back from the recycle pool, so that
    // a timer of one life can tell a later life from its own.
    int life = 0;
    // Engine bookkeeping of the tasks tied to this actor. listedTasks: the
    // entries of the task list, or more, never fewer while tasks enter the
    // list through Engine::addTask (a recycle of an actor with none leaves
    // the list alone). tasksDroppedUpTo: the tasks of it listed up to this
    // listing number left the list with its last recycle.
    int listedTasks = 0;
    std::uint64_t tasksDroppedUpTo = 0;
    double realScaleX = 1, realScaleY = 1;
    double xSpeed = 0, ySpeed = 0, rSpeed = 0;
    // Display name.
    std::string name;
    std::shared_ptr<models::actor::ActorType> type;
    // Actor values.
    rt::MapPtr registry;
    // Each called f(list) when the actor is killed or recycled; may be null.
    rt::ArrayPtr whenKilledListeners;

    // Offset of the current animation.
    fw::PointPtr currOffset = std::make_shared<fw::Point>();
    // The layer the actor is on; empty while it is on none. The layer holds
    // the actor's display, so the actor only observes it.
    std::weak_ptr<SceneLayer> layer;
    // While the actor is on the HUD: the layer it came from.
    std::weak_ptr<SceneLayer> cachedLayer;
    // Each called f(g, x, y, list) once per frame; may be null.
    rt::ArrayPtr whenDrawingListeners;
    // The actor's behaviours; null until it has any, and again once destroyed.
    std::shared_ptr<behavior::BehaviorManager> behaviors;
    // The rest of the actor's listener lists, each walked by the actor with
    // the list last; any may be null until a script registers on it.
    // f(list) after the behaviours' init.
    rt::ArrayPtr whenCreatedListeners;
    // f(elapsed ms, list) each step.
    rt::ArrayPtr whenUpdatedListeners;
    // f(mouse state, list).
    rt::ArrayPtr mouseOverListeners;
    // f(enteredScreen, exitedScreen, enteredScene, exitedScene, list).
    rt::ArrayPtr positionListeners;
    // f(collision, list).
    rt::ArrayPtr collisionListeners;
    // Registrations on the two lists above; never lowered.
    int positionListenerCount = 0;
    int collisionListenerCount = 0;

    void boxChanged() {
        for (const BoxWatch& w : boxWatches) w.watcher->boxChanged(w.entry);
    }

    bool isAlive() const { return !dead && !dying && !recycled; }
    bool isPaused() const { return paused; }

    // In normal physics: whether the actor has a body, and whether it is active.
    virtual bool hasBody() const = 0;
    virtual bool isBodyActive() const = 0;
    // In normal physics: keeps the body active off screen (on the HUD).
    virtual void setBodyAlwaysActive(bool) {}

    // One step of elapsed milliseconds; `manual` when a script or the
    // region pass asks for the step rather than the engine's actor pass.
    virtual void innerUpdate(double elapsed, bool manual) = 0;
    virtual void updateDrawingMatrix() = 0;
    // Places the actor without collision.
    virtual void setLocation(double x, double y) = 0;
    virtual void pause() = 0;
    virtual void unpause() = 0;

    // What creation, recycling and reuse ask of an actor. Degrees unless
    // `radians`; durations in seconds; alpha 0..1.
    virtual void setXY(double x, double y, bool resetSpeed = false, bool noCollision = false) {}
    virtual void setAngle(double angle, bool radians = false) {}
    virtual void setOriginPoint(int x, int y) {}
    // The current origin point and whether the origin is offset at all.
    virtual double originPointX() const { return 0; }
    virtual double originPointY() const { return 0; }
    virtual bool hasOriginOffset() const { return false; }
    // Size of the current animation, pixels.
    virtual double getWidth() const { return cacheWidth; }
    virtual double getHeight() const { return cacheHeight; }
    virtual void growTo(double scaleX, double scaleY, double duration) {}
    virtual void fadeTo(double alpha, double duration) {}
    virtual void setAlpha(double alpha) {}
    virtual void internalUpdate(double elapsed, bool manual) {}
    virtual void initScripts() {}
    virtual void switchToDefaultAnimation() {}
    virtual void enableAllBehaviors() {}
    virtual void enableActorDrawing() {}
    virtual void disableActorDrawing() {}
    virtual void setIgnoreGravity(bool on) {}
    virtual void updateTweenProperties() {}
    virtual void cancelTweens() {}
    virtual void clearFilters() {}
    virtual void resetBlendMode() {}
    virtual void removeAttachedImages() {}
    // Back to the layer it came from before the HUD.
    virtual void unanchorFromScreen() {}
    virtual void makeSometimesSimulate(bool alterBody) {}
    // Records that this actor's script put `listener` into `list` (any
    // actor's, a region's or the engine's), so that removeAllListeners
    // takes it out again.
    virtual void registerListener(const rt::ArrayPtr& list, const rt::Dynamic& listener) {}
    virtual void removeAllListeners() {}
    virtual void resetListeners() {}
    // Out of play for good; later calls do nothing.
    virtual void destroy() {}
    // In normal physics while live: the Box2D body, else null. The body's
    // world belongs to the engine.
    virtual b2Body* physicsBody() const { return nullptr; }
    // The bullet flag of the actor's body definition; false without one.
    virtual bool bodyDefBullet() const { return false; }

    // The shown frame animation changed its frame.
    virtual bool animationNeedsUpdate() const = 0;
    // Shows the current frame's image with the given smoothing, clears the flag.
    virtual void showAnimationFrame(bool smoothing) = 0;
};

using SceneActorPtr = std::shared_ptr<SceneActor>;

}  // namespace com::tessary::engine
