#pragma once
// The plain scene transition, and the base of every effect: it draws nothing
// and starts nothing. The effects add a shape to the engine's transition
// layer in start, move their fields with tweens on the engine clock (linear,
// ending in stop) and take the shape away again in cleanup.

#include "com/tessary/engine/SceneTransition.h"
#include "framework/tween/TweenActuator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace fw {
class BitmapData;
class Shape;
}  // namespace fw

namespace com::tessary::engine {
class SceneNode;
}

namespace com::tessary::graphics::transitions {

class Transition : public engine::SceneTransition {
public:
    static inline const std::string IN = "in";
    static inline const std::string OUT = "out";
    static inline const std::string THROUGH = "through";

    // Seconds; a transition of length 0 is complete from the start.
    explicit Transition(double duration);
    ~Transition() override;

    void start() override {}
    void cleanup() override {}
    // Effects draw into their own shape; `g` is ignored.
    void draw(const std::shared_ptr<fw::Graphics>& g) override;
    // Once per step of the running transition (milliseconds); no
    // transition does anything in it.
    void update(double elapsed);
    void stop() { complete = true; }
    void reset() override { complete = false; }
    void deactivate() override { active = false; }
    bool isActive() const override { return active; }
    bool isComplete() const override { return complete; }
    double getDuration() const override { return duration; }

    double duration;
    // Null where the effect has no direction.
    std::optional<std::string> direction;
    bool active = false;
    bool complete = false;

protected:
    // The scaled screen size in pixels.
    static double screenW();
    static double screenH();
    // A transparent white image of the screen's size.
    static std::shared_ptr<fw::BitmapData> screenBitmap();
    // Draws `node`'s framework object into `into` without its own
    // placement; nothing for a node of another kind.
    static void drawNode(const std::shared_ptr<fw::BitmapData>& into, const std::shared_ptr<engine::SceneNode>& node);
    // The live scene without the HUD: colour layer, then master layer.
    static void snapshot(const std::shared_ptr<fw::BitmapData>& into);
    // A rectangle in the colour's red, green and blue, fully opaque.
    static void colorRect(fw::Graphics& g, std::uint32_t color, double x, double y, double w, double h);
    // A rectangle showing `bitmap` pixel for pixel, repeated, unsmoothed.
    static void bitmapRect(fw::Graphics& g, const std::shared_ptr<fw::BitmapData>& bitmap, double x, double y, double w, double h);

    // Sets `active` and adds `shape` on top of the engine's transition layer.
    void show(const std::shared_ptr<fw::Shape>& shape);
    // Takes the shown shape out of the layer it went into and drops the
    // field holding it, when set.
    void hide(std::shared_ptr<fw::Shape>& shape);
    // A screen-sized shape of the colour at `alpha`.
    static std::shared_ptr<fw::Shape> cover(std::uint32_t color, double alpha);
    // Shows `shape` and tweens its opacity to `toAlpha`.
    void fade(const std::shared_ptr<fw::Shape>& shape, double toAlpha);
    // Moves `target`'s fields over `duration`, linearly, then stops.
    void tween(const rt::ObjectPtr& target, const fw::TweenProperties& to);

private:
    std::shared_ptr<engine::SceneNode> shown_;
    std::weak_ptr<engine::SceneNode> layer_;
};

}  // namespace com::tessary::graphics::transitions
