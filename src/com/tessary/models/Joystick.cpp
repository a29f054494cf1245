/*
 * Turns stage touches, or mouse events where touch is not supported, into a distance and direction
 * that game code polls by joystick id. addJoystick starts the instance, enters it in the shared
 * map, then loads its images, which also set the radii. From then on the stage's listeners lead to
 * onBegin, onMove and onEnd, which convert stage pixels to view pixels and move the knob. One
 * touch holds a joystick from its begin to its end, and other touches are ignored meanwhile. The
 * static functions look the joystick up in the map, so it must be entered there before they can
 * act on it.
 */
#include "com/tessary/models/Joystick.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/RootSprite.h"
#include "com/tessary/engine/StageView.h"
#include "framework/assets/Assets.h"
#include "framework/display/Bitmap.h"
#include "framework/display/Stage.h"
#include "framework/events/MouseEvent.h"
#include "framework/events/TouchEvent.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "framework/input/Multitouch.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Function.h"
#include "runtime/Map.h"

#include <array>
#include <cmath>

namespace com::tessary::models {

namespace {

// The direction's divisor: ten decimals of pi, so that a touch right of the
// centre reads 360.0000000051448.
constexpr double PI_TEN_DECIMALS = 3.1415926535;

// Gives null both before the map exists and for an id not in it, so callers need one check only.
JoystickPtr find(int id) { return Joystick::joystickMap ? Joystick::joystickMap->get(id).as<Joystick>() : nullptr; }

// Null until the engine has a stage; start then leaves the joystick without listeners.
std::shared_ptr<fw::Stage> frameworkStage() {
    return Engine::stage ? Engine::stage->displayStage() : nullptr;
}

// Null without an engine, or when the root's display object cannot hold children.
std::shared_ptr<fw::DisplayObjectContainer> root() {
    if (!Engine::engine) return nullptr;
    return std::dynamic_pointer_cast<fw::DisplayObjectContainer>(engine::displayObjectOf(Engine::engine->root));
}

// An image that was never added, or is already off, has no parent and is left as it is.
void takeOff(const std::shared_ptr<fw::Bitmap>& image) {
    if (!image) return;
    if (auto parent = image->get_parent()) parent->removeChild(image);
}

// An image is placed by its top left corner, so half its size is taken off: 80 pixels wide and
// centred on 100, it starts at 60.
void centerOn(const std::shared_ptr<fw::Bitmap>& image, double x, double y) {
    if (!image) return;
    image->set_x(x - image->get_width() * 0.5);
    image->set_y(y - image->get_height() * 0.5);
}

void setAlpha(const std::shared_ptr<fw::Bitmap>& image, double alpha) {
    if (image) image->set_alpha(alpha);
}

void setVisible(const std::shared_ptr<fw::Bitmap>& image, bool visible) {
    if (image) image->set_visible(visible);
}

// The comparisons are exact, so any scale other than 1, 1.5 and 2, such as 3, picks the @4x file.
std::string scaleSuffix() {
    if (Engine::SCALE == 1) return ".png";
    if (Engine::SCALE == 1.5) return "@1.5x.png";
    if (Engine::SCALE == 2) return "@2x.png";
    return "@4x.png";
}

// A screen scale not set up yet counts as 1.
double scaleOr1(double scale) { return scale != 0 ? scale : 1; }

// A stage point as a view point: the root point, (stage - screen offset) /
// screen scale, plus the view offset, so a scaled and letterboxed picture
// is hit where it is drawn.
std::array<double, 2> viewPoint(double x, double y) {
    // With a screen offset of 20, a screen scale of 2 and a view offset of 20, stage x 420 becomes
    // 400 / 2 + 20 = 220. Taking the view offset off again gives root x 200.
    return {(x - Engine::screenOffsetX) / scaleOr1(Engine::screenScaleX) + Joystick::viewOffsetX,
            (y - Engine::screenOffsetY) / scaleOr1(Engine::screenScaleY) + Joystick::viewOffsetY};
}

// Makes a point at 0, 0 when there is none. The reference is into the point center holds now, so
// fetch it again after center has been replaced.
fw::Point& centerOf(Joystick& j) {
    if (!j.center) j.center = std::make_shared<fw::Point>();
    return *j.center;
}

}  // namespace

// What start added to the stage. The stage's listeners hold the joystick;
// it holds them weakly, to take exactly those off again.
struct Joystick::Listening {
    // The closures hold the joystick strongly, so strong pointers back to them from here would
    // form a cycle that keeps both alive.
    std::weak_ptr<fw::Stage> stage;
    std::array<std::pair<std::string, std::weak_ptr<rt::Function>>, 3> listeners;
};

// Defined here because Listening is incomplete in the header, and destroying the unique_ptr needs
// the whole type.
Joystick::~Joystick() = default;

// ---- statics ----

void Joystick::addJoystick(int id, double x, double y, std::optional<int> type, std::optional<double> regionX, std::optional<double> regionY,
                           std::optional<double> regionWidth, std::optional<double> regionHeight, std::optional<bool> hide) {
    // An id in use is replaced: the old joystick's images and listeners must go first, or they
    // would stay on the stage with no map entry leading to them.
    if (find(id)) removeJoystick(id);
    auto j = std::make_shared<Joystick>();
    // Must come before the map entry is made, since the first start replaces the map and would
    // drop it. It also needs the shared_ptr from the line above, because it calls
    // shared_from_this.
    j->start();
    j->id = id;
    // The field starts as 0, which onBegin would take for a touch already holding the joystick; -1
    // frees it for the first press.
    j->joystickTouchID = -1;
    j->joystickDistance = 0;
    j->joystickDirection = 0;
    j->joystickDefaultDirection = 0;
    j->joystickType = type.value_or(fixedCenter);
    j->center = std::make_shared<fw::Point>(x * Engine::SCALE, y * Engine::SCALE);
    if (!joystickMap) joystickMap = rt::Map::make(rt::Map::KeyKind::Int);
    // The image, region and hide calls below find the joystick by id, so the entry has to exist by
    // now.
    joystickMap->set(id, j);
    // The ring is added before the knob, so the knob is drawn on top of it.
    setJoystickImage(id, "outer-joystick", true);
    setJoystickImage(id, "inner-joystick", false);
    j->outerAlphaWhenReleased = j->outerAlphaWhenPressed = j->innerAlphaWhenReleased = j->innerAlphaWhenPressed = 1.0;
    if (j->joystickType == showWherePressed) setTouchRegionForRJ(id, regionX, regionY, regionWidth, regionHeight);
    // Comes after the images are loaded, as it hides the bitmaps themselves and not just the
    // joystick.
    if (hide.value_or(false)) alwaysHideRJ(id);
}

void Joystick::removeJoystick(int id) {
    // This pointer keeps the joystick alive once the map has let go of it, for the clean-up below.
    const JoystickPtr j = find(id);
    if (!j) return;
    joystickMap->remove(id);
    takeOff(j->outerImage);
    takeOff(j->innerImage);
    j->stopListening();
}

void Joystick::resetStatics() {
    joystickMap = nullptr;
    fixedCenter = 0;
    showWherePressed = 1;
    viewOffsetX = viewOffsetY = 0;
    // The next start makes a fresh map and takes the engine's screen offset again.
    initialized = false;
}

// Hides both images now and after each release. A showWherePressed joystick appears again while
// pressed; a fixedCenter one stays hidden but still answers touches inside its ring.
void Joystick::alwaysHideRJ(int id) {
    const JoystickPtr j = find(id);
    if (!j) return;
    j->hideWhenReleased = true;
    setVisible(j->outerImage, false);
    setVisible(j->innerImage, false);
}

void Joystick::setJoystickImage(int id, const std::string& name, bool outer) {
    const JoystickPtr j = find(id);
    if (!j) return;
    // A missing file is traced by the asset library and shows nothing.
    auto image = std::make_shared<fw::Bitmap>(fw::Assets::getBitmapData("assets/data/" + name + scaleSuffix()));
    std::shared_ptr<fw::Bitmap>& slot = outer ? j->outerImage : j->innerImage;
    // The old image leaves the display before the slot forgets it; afterwards nothing here could
    // reach it.
    takeOff(slot);
    slot = image;
    const fw::Point& c = centerOf(*j);
    centerOn(image, c.x, c.y);
    // Without a root the image is still kept in its slot and still sets the radius below, but it
    // is not displayed. That radius is half the image's width and overwrites one given through
    // setJoystickRadius.
    if (auto container = root()) container->addChild(image);
    (outer ? j->outerRadius : j->innerRadius) = image->get_width() * 0.5;
}

void Joystick::setJoystickAlpha(int id, std::optional<bool> outer, std::optional<double> alpha, std::optional<bool> released) {
    const JoystickPtr j = find(id);
    if (!j) return;
    const double value = alpha.value_or(1.0);
    const bool ring = outer.value_or(true);
    // The released alpha shows at once; the pressed one is only stored and takes effect at the
    // next press.
    if (released.value_or(true)) {
        (ring ? j->outerAlphaWhenReleased : j->innerAlphaWhenReleased) = value;
        setAlpha(ring ? j->outerImage : j->innerImage, value);
    } else {
        (ring ? j->outerAlphaWhenPressed : j->innerAlphaWhenPressed) = value;
    }
}

double Joystick::getJoystickDisDir(int id, std::optional<bool> distance) {
    const JoystickPtr j = find(id);
    if (!j) return 0;
    return distance.value_or(true) ? j->joystickDistance : j->joystickDirection;
}

// Takes game units: at a SCALE of 2, x 50 is stored as 100. Both images are centred on the new
// point at once, while distance and direction keep their values.
void Joystick::setJoystickCenter(int id, double x, double y) {
    const JoystickPtr j = find(id);
    if (!j) return;
    j->center = std::make_shared<fw::Point>(x * Engine::SCALE, y * Engine::SCALE);
    j->centerImages();
}

// For a showWherePressed joystick this follows the presses, since onBegin moves the centre to the
// touch.
double Joystick::getJoystickCenter(int id, std::optional<bool> x) {
    const JoystickPtr j = find(id);
    if (!j || !j->center) return 0;
    return (x.value_or(true) ? j->center->x : j->center->y) / Engine::SCALE;
}

// Changes the number used for the hit test and the knob's travel, not the size of the image.
void Joystick::setJoystickRadius(int id, std::optional<bool> outer, double radius) {
    const JoystickPtr j = find(id);
    if (!j) return;
    (outer.value_or(true) ? j->outerRadius : j->innerRadius) = radius * Engine::SCALE;
}

// The default differs from the setter's: with the flag left out this reads the knob, while
// setJoystickRadius sets the ring.
double Joystick::getJoystickRadius(int id, std::optional<bool> inner) {
    const JoystickPtr j = find(id);
    if (!j) return 0;
    return (inner.value_or(true) ? j->innerRadius : j->outerRadius) / Engine::SCALE;
}

bool Joystick::isJoystickPressed(int id) {
    const JoystickPtr j = find(id);
    return j && j->isPressed;
}

// Also replaces the current direction, so it can be read before any press. The next knob movement
// overwrites that, and onEnd brings the default back.
void Joystick::setDefaultDirection(int id, double direction) {
    const JoystickPtr j = find(id);
    if (!j) return;
    j->joystickDefaultDirection = j->joystickDirection = direction;
}

void Joystick::setTouchRegionForRJ(int id, std::optional<double> x, std::optional<double> y, std::optional<double> width,
                                   std::optional<double> height) {
    const JoystickPtr j = find(id);
    // Only showWherePressed joysticks have a region; for other types the call changes nothing.
    if (!j || j->joystickType != showWherePressed) return;
    const double s = Engine::SCALE;
    // The view offset is added so that onBegin can compare the region directly with viewPoint's
    // result: x 10 at a SCALE of 2 with an offset of 5 gives 25. Values left out count as 0.
    j->joystickBounds = std::make_shared<fw::Rectangle>(x.value_or(0) * s + viewOffsetX, y.value_or(0) * s + viewOffsetY, width.value_or(0) * s,
                                                        height.value_or(0) * s);
}

double Joystick::getTouchRegionPropertyForRJ(int id, int property) {
    const JoystickPtr j = find(id);
    // A joystick of another type, or one whose region was not set, reads as 0 like an unknown id.
    if (!j || j->joystickType != showWherePressed || !j->joystickBounds) return 0;
    const fw::Rectangle& b = *j->joystickBounds;
    switch (property) {
        case 1: return b.x - viewOffsetX;
        case 2: return b.y - viewOffsetY;
        case 3: return b.width / Engine::SCALE;
        default: return b.height / Engine::SCALE;
    }
}

// ---- instance ----

void Joystick::start() {
    // Runs for the first joystick only; later ones share this map and this offset, even if the
    // engine's offset has changed since.
    if (!initialized) {
        initialized = true;
        joystickMap = rt::Map::make(rt::Map::KeyKind::Int);
        viewOffsetX = Engine::screenOffsetX;
        viewOffsetY = Engine::screenOffsetY;
    }
    // A second start would otherwise add a second set of listeners and handle each event twice.
    stopListening();
    auto stage = frameworkStage();
    if (!stage) return;
    const JoystickPtr self = std::static_pointer_cast<Joystick>(shared_from_this());
    // Each closure holds the joystick strongly, so it lives as long as the stage keeps the
    // listener. The bodies capture nothing, which lets them pass as plain function pointers.
    auto listen = [&stage, &self](const std::string& type, void (*body)(Joystick&, const rt::Dynamic&)) {
        rt::FunctionPtr fn = rt::makeClosure("Joystick." + type, 1, [self, body](std::vector<rt::Dynamic>& args) {
            body(*self, args[0]);
            return rt::Dynamic();
        });
        stage->addEventListener(type, fn);
        return std::make_pair(type, std::weak_ptr<rt::Function>(fn));
    };
    listening_ = std::make_unique<Listening>();
    listening_->stage = stage;
    // Touch listeners take the place of the mouse ones and do not join them, so a press is not
    // handled through both routes.
    if (fw::Multitouch::supportsTouchEvents) {
        listening_->listeners = {
            listen(fw::TouchEvent::TOUCH_BEGIN, [](Joystick& j, const rt::Dynamic& e) { j.onTouchBegin(e.as<fw::TouchEvent>()); }),
            listen(fw::TouchEvent::TOUCH_MOVE, [](Joystick& j, const rt::Dynamic& e) { j.onTouchMove(e.as<fw::TouchEvent>()); }),
            listen(fw::TouchEvent::TOUCH_END, [](Joystick& j, const rt::Dynamic& e) { j.onTouchEnd(e.as<fw::TouchEvent>()); }),
        };
        // Asks for single touch points, as touch events are not delivered in the other input
        // modes.
        fw::Multitouch::inputMode() = fw::Multitouch::TOUCH_POINT;
    } else {
        listening_->listeners = {
            listen(fw::MouseEvent::MOUSE_DOWN, [](Joystick& j, const rt::Dynamic& e) { j.onMouseDown(e.as<fw::MouseEvent>()); }),
            listen(fw::MouseEvent::MOUSE_MOVE, [](Joystick& j, const rt::Dynamic& e) { j.onMouseMove(e.as<fw::MouseEvent>()); }),
            listen(fw::MouseEvent::MOUSE_UP, [](Joystick& j, const rt::Dynamic& e) { j.onMouseUp(e.as<fw::MouseEvent>()); }),
        };
    }
}

// Takes off this joystick's listeners only, but the map goes for all of them. The next start
// builds a new one and reads the screen offset again.
void Joystick::stop() {
    stopListening();
    joystickMap = nullptr;
    initialized = false;
}

void Joystick::stopListening() {
    if (!listening_) return;
    // The listeners may be all that holds this joystick.
    const rt::ObjectPtr keep = shared_from_this();
    // Moving the record out empties the member first, so a repeated call finds nothing left to do.
    const std::unique_ptr<Listening> was = std::move(listening_);
    if (auto stage = was->stage.lock()) {
        for (const auto& [type, weak] : was->listeners)
            if (auto fn = weak.lock()) stage->removeEventListener(type, fn);
    }
}

void Joystick::centerImages() {
    const fw::Point& c = centerOf(*this);
    centerOn(outerImage, c.x, c.y);
    centerOn(innerImage, c.x, c.y);
}

void Joystick::placeKnob(double vx, double vy) {
    const fw::Point& c = centerOf(*this);
    // Vector from the touch to the centre, both in view pixels; the centre is kept in root pixels
    // and needs the view offset added.
    const double dx = c.x + viewOffsetX - vx;
    const double dy = c.y + viewOffsetY - vy;
    const double d = std::sqrt(dx * dx + dy * dy);
    // From the touch towards the centre.
    const double a = std::atan2(dy, dx);
    // The knob's travel, which keeps it inside the ring. With radii 50 and 20 it is 30: a touch 60
    // right of the centre leaves the knob 30 right at distance 1, and a touch 15 right gives 15 /
    // 30 = 0.5.
    const double r = outerRadius - innerRadius;
    if (d > r) {
        centerOn(innerImage, c.x - std::cos(a) * r, c.y - std::sin(a) * r);
        joystickDistance = 1;
    } else {
        centerOn(innerImage, vx - viewOffsetX, vy - viewOffsetY);
        // Equal radii leave no room to move: a touch on the centre is 0, not 0 / 0.
        joystickDistance = r > 0 ? d / r : 0;
    }
    // Adding 180 turns the angle round to point from the centre to the touch and lifts it above 0.
    // A touch straight left has angle 0 and reads 180; so does one exactly on the centre.
    joystickDirection = a * 180 / PI_TEN_DECIMALS + 180;
}

void Joystick::onBegin(double x, double y, int touchID) {
    // The first touch keeps the joystick until it ends.
    if (joystickTouchID != -1) return;
    const auto [vx, vy] = viewPoint(x, y);
    if (joystickType == fixedCenter) {
        const fw::Point& c = centerOf(*this);
        const double dx = c.x + viewOffsetX - vx, dy = c.y + viewOffsetY - vy;
        // The rim counts as inside: with the centre at 100 and a radius of 50, a touch at 150 is
        // taken and one at 151 is not. Written as a negated test, it also refuses NaN.
        if (!(std::sqrt(dx * dx + dy * dy) <= outerRadius)) return;
        placeKnob(vx, vy);
    } else if (joystickType == showWherePressed) {
        const fw::Rectangle* b = joystickBounds.get();
        // All four edges belong to the region. Without a region no press is taken.
        if (!b || !(b->x <= vx && vx <= b->x + b->width && b->y <= vy && vy <= b->y + b->height)) return;
        // The joystick moves under the touch, so the knob starts centred; distance and direction
        // keep their resting values until the first move.
        center = std::make_shared<fw::Point>(vx - viewOffsetX, vy - viewOffsetY);
        centerImages();
        if (hideWhenReleased) {
            setVisible(outerImage, true);
            setVisible(innerImage, true);
        }
    } else {
        return;
    }
    // Set only after each refusal above has had its chance, so a missed press leaves the joystick
    // free for another touch.
    joystickTouchID = touchID;
    isPressed = true;
    setAlpha(outerImage, outerAlphaWhenPressed);
    setAlpha(innerImage, innerAlphaWhenPressed);
}

void Joystick::onMove(double x, double y, int touchID) {
    // There is no distance test here: once taken, a touch keeps steering even outside the ring or
    // region.
    if (joystickTouchID == -1 || touchID != joystickTouchID) return;
    const auto [vx, vy] = viewPoint(x, y);
    placeKnob(vx, vy);
}

void Joystick::onEnd(double, double, int touchID) {
    if (joystickTouchID == -1 || touchID != joystickTouchID) return;
    joystickTouchID = -1;
    isPressed = false;
    setAlpha(outerImage, outerAlphaWhenReleased);
    setAlpha(innerImage, innerAlphaWhenReleased);
    // Reads the centre back from where the ring is drawn: a ring 100 pixels square centred on 200
    // starts at 150, and 150 plus a radius of 50 gives 200.
    if (outerImage) center = std::make_shared<fw::Point>(outerImage->get_x() + outerRadius, outerImage->get_y() + outerRadius);
    // Fetched after the line above, which may have replaced the point.
    const fw::Point& c = centerOf(*this);
    centerOn(innerImage, c.x, c.y);
    if (hideWhenReleased) {
        setVisible(outerImage, false);
        setVisible(innerImage, false);
    }
    // Puts the polled values back to rest, so getJoystickDisDir gives 0 and the default direction
    // between presses.
    joystickDistance = 0;
    joystickDirection = joystickDefaultDirection;
}

// The mouse has no touch id, so its three handlers share 0. It must not be -1, which marks a
// released joystick.
void Joystick::onMouseDown(const std::shared_ptr<fw::MouseEvent>& e) {
    if (e) onBegin(e->stageX, e->stageY, 0);
}
void Joystick::onMouseMove(const std::shared_ptr<fw::MouseEvent>& e) {
    if (e) onMove(e->stageX, e->stageY, 0);
}
void Joystick::onMouseUp(const std::shared_ptr<fw::MouseEvent>& e) {
    if (e) onEnd(e->stageX, e->stageY, 0);
}
// The touch point's own id ties later moves and the end to the finger that began the press.
void Joystick::onTouchBegin(const std::shared_ptr<fw::TouchEvent>& e) {
    if (e) onBegin(e->stageX, e->stageY, e->touchPointID);
}
void Joystick::onTouchMove(const std::shared_ptr<fw::TouchEvent>& e) {
    if (e) onMove(e->stageX, e->stageY, e->touchPointID);
}
void Joystick::onTouchEnd(const std::shared_ptr<fw::TouchEvent>& e) {
    if (e) onEnd(e->stageX, e->stageY, e->touchPointID);
}

namespace {

using J = Joystick;
// Runs during static initialisation. The strings are what reflective code looks up, so renaming a
// member in C++ does not change its name there. The private helpers are left out.
const bool registered = rt::ClassBuilder<J>("com.tessary.models.Joystick", "openfl.display.Sprite")
                            .field<&J::center>("center")
                            .field<&J::outerRadius>("outerRadius")
                            .field<&J::innerRadius>("innerRadius")
                            .field<&J::joystickBounds>("joystickBounds")
                            .field<&J::joystickTouchID>("joystickTouchID")
                            .field<&J::id>("id")
                            .field<&J::joystickDistance>("joystickDistance")
                            .field<&J::joystickDirection>("joystickDirection")
                            .field<&J::joystickDefaultDirection>("joystickDefaultDirection")
                            .field<&J::joystickType>("joystickType")
                            .field<&J::hideWhenReleased>("hideWhenReleased")
                            .field<&J::outerImage>("outerImage")
                            .field<&J::innerImage>("innerImage")
                            .field<&J::outerAlphaWhenReleased>("outerAlphaWhenReleased")
                            .field<&J::outerAlphaWhenPressed>("outerAlphaWhenPressed")
                            .field<&J::innerAlphaWhenReleased>("innerAlphaWhenReleased")
                            .field<&J::innerAlphaWhenPressed>("innerAlphaWhenPressed")
                            .field<&J::isPressed>("isPressed")
                            .method<&J::start>("start")
                            .method<&J::stop>("stop")
                            .method<&J::onBegin>("onBegin")
                            .method<&J::onMove>("onMove")
                            .method<&J::onEnd>("onEnd")
                            .method<&J::onMouseDown>("onMouseDown")
                            .method<&J::onMouseMove>("onMouseMove")
                            .method<&J::onMouseUp>("onMouseUp")
                            .method<&J::onTouchBegin>("onTouchBegin")
                            .method<&J::onTouchMove>("onTouchMove")
                            .method<&J::onTouchEnd>("onTouchEnd")
                            .staticField<&J::joystickMap>("joystickMap")
                            .staticField<&J::fixedCenter>("fixedCenter")
                            .staticField<&J::showWherePressed>("showWherePressed")
                            .staticField<&J::viewOffsetX>("viewOffsetX")
                            .staticField<&J::viewOffsetY>("viewOffsetY")
                            .staticField<&J::initialized>("initialized")
                            .staticMethod<&J::addJoystick>("addJoystick")
                            .staticMethod<&J::removeJoystick>("removeJoystick")
                            .staticMethod<&J::resetStatics>("resetStatics")
                            .staticMethod<&J::alwaysHideRJ>("alwaysHideRJ")
                            .staticMethod<&J::setJoystickImage>("setJoystickImage")
                            .staticMethod<&J::setJoystickAlpha>("setJoystickAlpha")
                            .staticMethod<&J::getJoystickDisDir>("getJoystickDisDir")
                            .staticMethod<&J::setJoystickCenter>("setJoystickCenter")
                            .staticMethod<&J::getJoystickCenter>("getJoystickCenter")
                            .staticMethod<&J::setJoystickRadius>("setJoystickRadius")
                            .staticMethod<&J::getJoystickRadius>("getJoystickRadius")
                            .staticMethod<&J::isJoystickPressed>("isJoystickPressed")
                            .staticMethod<&J::setDefaultDirection>("setDefaultDirection")
                            .staticMethod<&J::setTouchRegionForRJ>("setTouchRegionForRJ")
                            .staticMethod<&J::getTouchRegionPropertyForRJ>("getTouchRegionPropertyForRJ")
                            .done();

}  // namespace

}  // namespace com::tessary::models
