#pragma once
// Stand-in for the script base classes in the build-scale target only: what a
// generated script needs of its base (listener lists, timers, message
// forwarding), so the synthetic classes compile and register as the game's
// generated classes will.

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

#include <string>
#include <vector>

namespace scale {

class ScaleScript : public rt::Object {
public:
    ScaleScript() = default;

    virtual void init() {}
    // Runs the custom event of that name, if the script has one.
    virtual void forwardMessage(const std::string& msg) {}

    void addWhenUpdatedListener(rt::FunctionPtr listener);
    void addWhenDrawingListener(rt::FunctionPtr listener);
    void addCollisionListener(rt::FunctionPtr listener);
    void runPeriodically(int interval, rt::FunctionPtr toExecute);
    void runLater(int delay, rt::FunctionPtr toExecute);

    // Walks the listener lists and the timers once, as a frame would.
    void step(int elapsed);

    rt::ArrayPtr whenUpdatedListeners = rt::Array::make();
    rt::ArrayPtr whenDrawingListeners = rt::Array::make();
    rt::ArrayPtr collisionListeners = rt::Array::make();

    struct Timer {
        rt::FunctionPtr toExecute;
        int interval = 0;
        int left = 0;
        bool repeats = false;
    };
    std::vector<Timer> timers;
    bool wrapper = false;
};

class ScaleSceneScript : public ScaleScript {
public:
    ScaleSceneScript() = default;
    explicit ScaleSceneScript(int dummy) {}
};

class ScaleActorScript : public ScaleScript {
public:
    ScaleActorScript() = default;
    ScaleActorScript(int dummy, rt::ObjectPtr actor) : actor(std::move(actor)) {}
    rt::ObjectPtr actor;
};

}  // namespace scale
