/*
 * Stands in for a scene actor by keeping plain state that a test sets and reads, while recording
 * what the engine asks of it. Creation, recycling and reuse requests go through call(), which
 * writes both to the actor's own list and to the shared log. Per-step updates reach only the
 * shared log and a counter, and simple setters such as setLocation leave no record beyond the
 * changed fields.
 */
#pragma once
// An actor whose steps are logged and whose reactions a test scripts.

#include "com/tessary/engine/SceneActor.h"
#include "runtime/Array.h"
#include "support/engine/EventLog.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class FakeActor final : public rt::Object, public com::tessary::engine::SceneActor {
public:
    // A null log is allowed: the shared record is skipped, while calls and the counters still
    // work.
    FakeActor(int id, EventLogPtr log) : log_(std::move(log)) {
        ID = id;
        physicsMode = 1;
        cacheWidth = cacheHeight = 32;
    }

    bool hasBody() const override { return body; }
    // bodyActive starts true but counts only together with body, so a default actor reports an
    // inactive body.
    bool isBodyActive() const override { return body && bodyActive; }
    void innerUpdate(double elapsed, bool manual) override {
        ++updates;
        if (log_) log_->add("actor " + std::to_string(ID) + (manual ? " region" : ""));
        // Runs last, so a reaction that reads updates or the log already finds this step in them.
        if (onUpdate) onUpdate();
    }
    void updateDrawingMatrix() override { ++matrixUpdates; }
    void setLocation(double x, double y) override {
        realX = x;
        realY = y;
    }
    void pause() override {
        // With pausable off, both pause() and unpause() leave the paused state as it was.
        if (pausable) paused = true;
    }
    void unpause() override {
        if (pausable) paused = false;
    }
    bool animationNeedsUpdate() const override { return frameChanged; }
    void showAnimationFrame(bool smoothing) override {
        // Showing the frame uses up the request: animationNeedsUpdate() stays false until the test
        // sets frameChanged again.
        frameChanged = false;
        ++framesShown;
        lastSmoothing = smoothing;
    }

    void setBodyAlwaysActive(bool on) override { bodyAlwaysActive = on; }

    // What creation, recycling and reuse asked, in order, as "name" or
    // "name(args)".
    void setXY(double x, double y, bool resetSpeed, bool noCollision) override {
        // Only the position is recorded; the resetSpeed and noCollision arguments leave no trace.
        realX = x, realY = y;
        call("setXY(" + num(x) + "," + num(y) + ")");
    }
    void setAngle(double a, bool radians) override {
        // Kept exactly as passed, with no unit conversion, and the radians flag is not recorded.
        angle = a;
        call("setAngle(" + num(a) + ")");
    }
    void setOriginPoint(int x, int y) override {
        originX = x, originY = y;
        call("setOriginPoint(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    double originPointX() const override { return originX; }
    double originPointY() const override { return originY; }
    bool hasOriginOffset() const override { return originOffset; }
    void growTo(double sx, double sy, double) override { call("growTo(" + num(sx) + "," + num(sy) + ")"); }
    void fadeTo(double a, double) override { call("fadeTo(" + num(a) + ")"); }
    void setAlpha(double a) override { call("setAlpha(" + num(a) + ")"); }
    void internalUpdate(double, bool) override { call("internalUpdate"); }
    void initScripts() override { call("initScripts"); }
    void switchToDefaultAnimation() override { call("switchToDefaultAnimation"); }
    void enableAllBehaviors() override { call("enableAllBehaviors"); }
    void enableActorDrawing() override { call("enableActorDrawing"); }
    void disableActorDrawing() override { call("disableActorDrawing"); }
    void cancelTweens() override { call("cancelTweens"); }
    void unanchorFromScreen() override { call("unanchorFromScreen"); }
    void makeSometimesSimulate(bool) override { call("makeSometimesSimulate"); }
    // Kept as the actor keeps them: every pair goes, each occurrence of the
    // listener with it.
    void registerListener(const rt::ArrayPtr& list, const rt::Dynamic& listener) override {
        registered.emplace_back(list, listener);
    }
    void removeAllListeners() override {
        call("removeAllListeners");
        // Each remove() is repeated until it reports nothing left, so a listener added twice to
        // one list goes completely. Pairs with a null list are skipped but still dropped by the
        // clear below.
        for (auto& [list, listener] : registered)
            if (list)
                while (list->remove(listener)) {}
        registered.clear();
    }
    void resetListeners() override { call("resetListeners"); }
    void destroy() override {
        // A repeated destroy() adds no second entry, so the record shows it at most once.
        if (destroyed) return;
        destroyed = true;
        call("destroy");
    }
    // Independent of the body flag: hasBody() does not look at this pointer, so a test that needs
    // both sets both.
    b2Body* physicsBody() const override { return b2body; }

    std::vector<std::string> calls;
    // (list, listener) pairs registered on this actor, in order.
    std::vector<std::pair<rt::ArrayPtr, rt::Dynamic>> registered;
    double angle = 0;
    int originX = 0, originY = 0;
    bool originOffset = false;
    // A Box2D body the test made; the test's world owns it.
    b2Body* b2body = nullptr;

    bool body = false;
    bool bodyAlwaysActive = false;
    bool bodyActive = true;
    bool pausable = true;
    bool frameChanged = false;
    bool lastSmoothing = false;
    int updates = 0;
    int matrixUpdates = 0;
    int framesShown = 0;
    std::function<void()> onUpdate;

private:
    // Shortens the six decimals of std::to_string: 1.5 goes from "1.500000" to "1.5", and 100 from
    // "100.000000" to "100." and then "100". The decimal point stops the stripping before it can
    // reach the zeros of the whole part.
    static std::string num(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    void call(std::string what) {
        // The log entry is built first because the next line moves the string away.
        if (log_) log_->add("actor " + std::to_string(ID) + " " + what);
        calls.push_back(std::move(what));
    }

    EventLogPtr log_;
};

}  // namespace testsupport
