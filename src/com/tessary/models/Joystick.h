#pragma once
// The on-screen joystick: a ring and a knob image on the engine's root that
// follow one touch (or the mouse). Joysticks are numbered by the caller and
// reached through the static functions, which take the id first: a setter
// of an unknown id does nothing and a getter gives 0 or false. Positions
// and radii are kept in root pixels (game units times Engine::SCALE); the
// interface takes and gives game units.
//
// The sprite itself is never shown, only its two images. The stage's
// listeners own a joystick while it listens; it holds them weakly.

#include "framework/display/Sprite.h"

#include <memory>
#include <optional>
#include <string>

namespace fw {
class Bitmap;
class MouseEvent;
class Point;
class Rectangle;
class Stage;
class TouchEvent;
}  // namespace fw

namespace rt {
class Function;
}

namespace com::tessary::models {

class Joystick;
using JoystickPtr = std::shared_ptr<Joystick>;

class Joystick final : public fw::Sprite {
public:
    Joystick() = default;
    ~Joystick() override;

    // Root pixels.
    std::shared_ptr<fw::Point> center;
    double outerRadius = 0;
    double innerRadius = 0;
    // Touch region of a show-where-pressed joystick, in view pixels (root
    // pixels plus the view offset).
    std::shared_ptr<fw::Rectangle> joystickBounds;
    // -1 while released.
    int joystickTouchID = 0;
    int id = 0;
    // 0 to 1 of the way from the centre to the ring's inner edge.
    double joystickDistance = 0;
    // Degrees, y down: about 90 down, 180 left, 270 up, 360 right.
    double joystickDirection = 0;
    double joystickDefaultDirection = 0;
    int joystickType = 0;
    bool hideWhenReleased = false;
    std::shared_ptr<fw::Bitmap> outerImage;
    std::shared_ptr<fw::Bitmap> innerImage;
    double outerAlphaWhenReleased = 1.0;
    double outerAlphaWhenPressed = 1.0;
    double innerAlphaWhenReleased = 1.0;
    double innerAlphaWhenPressed = 1.0;
    bool isPressed = false;

    // ---- statics ----
    // Id -> joystick; null until the first start.
    static inline rt::MapPtr joystickMap;
    static inline int fixedCenter = 0;
    static inline int showWherePressed = 1;
    // The engine's screen offset when the first joystick started, stage pixels.
    static inline int viewOffsetX = 0;
    static inline int viewOffsetY = 0;
    static inline bool initialized = false;

    static void addJoystick(int id, double x, double y, std::optional<int> type = {}, std::optional<double> regionX = {},
                            std::optional<double> regionY = {}, std::optional<double> regionWidth = {},
                            std::optional<double> regionHeight = {}, std::optional<bool> hideWhenReleased = {});
    // Also takes its stage listeners off, so nothing keeps the removed one.
    static void removeJoystick(int id);
    // The statics as at start-up; joysticks already made are left alone.
    static void resetStatics();
    static void alwaysHideRJ(int id);
    // "assets/data/" + name + the suffix of Engine::SCALE.
    static void setJoystickImage(int id, const std::string& name, bool outer);
    static void setJoystickAlpha(int id, std::optional<bool> outer = {}, std::optional<double> alpha = {}, std::optional<bool> released = {});
    static double getJoystickDisDir(int id, std::optional<bool> distance = {});
    static void setJoystickCenter(int id, double x, double y);
    static double getJoystickCenter(int id, std::optional<bool> x = {});
    static void setJoystickRadius(int id, std::optional<bool> outer, double radius);
    // The knob's radius unless `inner` is false.
    static double getJoystickRadius(int id, std::optional<bool> inner = {});
    static bool isJoystickPressed(int id);
    static void setDefaultDirection(int id, double direction);
    static void setTouchRegionForRJ(int id, std::optional<double> x = {}, std::optional<double> y = {}, std::optional<double> width = {},
                                    std::optional<double> height = {});
    // 1 region x, 2 region y (root pixels), 3 width, else height (game units).
    static double getTouchRegionPropertyForRJ(int id, int property);

    // ---- instance ----
    // Listens on the stage; the first start also makes the map.
    void start();
    // Stops listening and drops the whole map.
    void stop();
    // Stage pixels.
    void onBegin(double x, double y, int touchID);
    void onMove(double x, double y, int touchID);
    void onEnd(double x, double y, int touchID);
    void onMouseDown(const std::shared_ptr<fw::MouseEvent>& event);
    void onMouseMove(const std::shared_ptr<fw::MouseEvent>& event);
    void onMouseUp(const std::shared_ptr<fw::MouseEvent>& event);
    void onTouchBegin(const std::shared_ptr<fw::TouchEvent>& event);
    void onTouchMove(const std::shared_ptr<fw::TouchEvent>& event);
    void onTouchEnd(const std::shared_ptr<fw::TouchEvent>& event);

private:
    struct Listening;
    void stopListening();
    // Moves the knob towards a view point and takes distance and direction.
    void placeKnob(double vx, double vy);
    void centerImages();

    std::unique_ptr<Listening> listening_;
};

}  // namespace com::tessary::models
