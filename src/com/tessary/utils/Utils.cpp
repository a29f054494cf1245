/*
 * Gathers stateless helpers for geometry, lists, maps, colours and display trees, together with
 * static state that the rest of the program shares. The geometry helpers that move things read and
 * write x and y by field name, so they work on different kinds of object. Some of them use the
 * shared point as scratch space, so its contents do not survive such a call. Volume and pan are
 * kept twice, as numbers and in the shared sound transform, and their setters keep the two in
 * step. The table at the end makes fields and functions reachable by name for scripts.
 */
#include "com/tessary/utils/Utils.h"

#include "com/tessary/models/actor/Collision.h"
#include "framework/display/BitmapData.h"
#include "framework/display/DisplayObjectContainer.h"
#include "framework/display/Sprite.h"
#include "framework/display/Tilemap.h"
#include "framework/media/SoundTransform.h"
#include "framework/storage/SharedObject.h"
#include "framework/system/Future.h"
#include "framework/system/Timer.h"
#include "framework/utils/ByteArray.h"
#include "framework/utils/Cloner.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"

#include <algorithm>
#include <cmath>

namespace com::tessary::utils {

namespace {

std::int32_t bits(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t ubits(std::int32_t v) { return static_cast<std::uint32_t>(v); }


// Access by name lets one helper serve points, display objects and any other runtime object with x
// and y. A null object raises a script error.
double readX(const rt::ObjectPtr& o) { return rt::ScriptError::deref(o).getFieldByName("x").toFloat(); }
double readY(const rt::ObjectPtr& o) { return rt::ScriptError::deref(o).getFieldByName("y").toFloat(); }
void writeX(const rt::ObjectPtr& o, double v) { rt::ScriptError::deref(o).setFieldByName("x", v); }
void writeY(const rt::ObjectPtr& o, double v) { rt::ScriptError::deref(o).setFieldByName("y", v); }

}  // namespace

// A round limit well below the 32-bit maximum of 2147483647, so it is no test for overflow.
const std::int32_t Utils::INTEGER_MAX = 100000000;
const double Utils::NUMBER_MAX_VALUE = 1.79769313486231e+308;
// Opaque black with the alpha byte set; as a signed integer it is negative, -16777216.
const std::int32_t Utils::blackColor = bits(0xFF000000u);
// Multiply radians by DEG to get degrees, and degrees by RAD to get radians: 90 * RAD is about
// 1.5708.
const double Utils::DEG = 57.29577951308402;
const double Utils::RAD = 0.01745329251994278;
// resetStatics leaves this object in place.
std::shared_ptr<fw::Cloner> Utils::cloner = std::make_shared<fw::Cloner>();

fw::PointPtr Utils::camera = std::make_shared<fw::Point>();
// Scratch space for anchorTo and stepTowards, which overwrite it; do not keep a result in it
// across those calls.
fw::PointPtr Utils::point = std::make_shared<fw::Point>();
fw::PointPtr Utils::point2 = std::make_shared<fw::Point>();
fw::RectanglePtr Utils::rect = std::make_shared<fw::Rectangle>();
fw::PointPtr Utils::zero = std::make_shared<fw::Point>();
fw::MatrixPtr Utils::matrix = std::make_shared<fw::Matrix>();
std::shared_ptr<fw::Sprite> Utils::sprite = std::make_shared<fw::Sprite>();
std::shared_ptr<models::actor::Collision> Utils::collision = std::make_shared<models::actor::Collision>();
// Starts with the same volume and pan as _volume and _pan below. The setters write here only when
// the number changes, so the starting values have to agree.
std::shared_ptr<fw::SoundTransform> Utils::_soundTransform = std::make_shared<fw::SoundTransform>(1.0, 0.0);
// The mark, in seconds, from which timeFlag measures.
double Utils::_time = 0;
double Utils::_volume = 1.0;
double Utils::_pan = 0;
std::int32_t Utils::width = 0;
std::int32_t Utils::height = 0;
double Utils::elapsed = 0;
double Utils::rate = 1.0;
rt::ObjectPtr Utils::bounds;
double Utils::_updateTime = 0;
double Utils::_renderTime = 0;
double Utils::_gameTime = 0;
double Utils::_flashTime = 0;
rt::MapPtr Utils::_bitmap = rt::Map::make();
std::int32_t Utils::_seed = 0;
std::int32_t Utils::_getSeed = 0;
rt::ObjectPtr Utils::stage;

// Puts the shared state back to the starting values above, so a changed or added static needs the
// same edit here. The objects are replaced, not cleared: whoever still holds the old camera or
// sprite keeps one that no longer follows the shared one. With _time at 0, the next timeFlag
// returns the full timer value.
void Utils::resetStatics() {
    camera = std::make_shared<fw::Point>();
    point = std::make_shared<fw::Point>();
    point2 = std::make_shared<fw::Point>();
    rect = std::make_shared<fw::Rectangle>();
    zero = std::make_shared<fw::Point>();
    matrix = std::make_shared<fw::Matrix>();
    sprite = std::make_shared<fw::Sprite>();
    collision = std::make_shared<models::actor::Collision>();
    _soundTransform = std::make_shared<fw::SoundTransform>(1.0, 0.0);
    _time = 0;
    _volume = 1.0;
    _pan = 0;
    width = 0;
    height = 0;
    elapsed = 0;
    rate = 1.0;
    bounds = nullptr;
    _updateTime = 0;
    _renderTime = 0;
    _gameTime = 0;
    _flashTime = 0;
    _bitmap = rt::Map::make();
    _seed = 0;
    _getSeed = 0;
    stage = nullptr;
}

// --- Maths and geometry

double Utils::angle(double x1, double y1, double x2, double y2) {
    // atan2 gives -180 to 180 degrees, and the negative half is moved up by a full turn: from
    // (0,0) to (0,-1) is -90 and comes out as 270. Two equal points give 0.
    double a = std::atan2(y2 - y1, x2 - x1) * DEG;
    return a < 0 ? a + 360 : a;
}

// Places the object at an angle in degrees and a length from (x, y), ignoring where it was. An
// angle of 90 with length 2 from (5,5) gives (5,7). A missing length counts as 1.
void Utils::angleXY(const rt::ObjectPtr& object, double angle, std::optional<double> length, double x, double y) {
    rt::ScriptError::deref(object);
    double len = length.value_or(1.0);
    double r = angle * RAD;
    writeX(object, std::cos(r) * len + x);
    writeY(object, std::sin(r) * len + y);
}

// Works like a leash: an object within the distance stays where it is, one beyond it is pulled
// back along the line to the anchor. With the anchor at (0,0) and distance 5, an object at (6,8)
// has length 10 and moves to (3,4).
void Utils::anchorTo(const rt::ObjectPtr& object, const rt::ObjectPtr& anchor, double distance) {
    double ax = readX(anchor), ay = readY(anchor);
    fw::Point& p = rt::ScriptError::deref(point);
    p.setTo(readX(object) - ax, readY(object) - ay);
    if (p.get_length() > distance) p.normalize(distance);
    writeX(object, ax + p.x);
    writeY(object, ay + p.y);
}

// Moves at most the given distance, 1 if missing, in a straight line. From (0,0) towards (3,4)
// with distance 2 the object lands on (1.2, 1.6).
void Utils::stepTowards(const rt::ObjectPtr& object, double x, double y, std::optional<double> distance) {
    double d = distance.value_or(1.0);
    double ox = readX(object), oy = readY(object);
    fw::Point& p = rt::ScriptError::deref(point);
    p.setTo(x - ox, y - oy);
    // When the target is within reach, its exact coordinates are written, so the object neither
    // overshoots nor stops short through rounding. With a distance of 0 or more, this also keeps a
    // zero-length vector away from normalize.
    if (d >= p.get_length()) {
        writeX(object, x);
        writeY(object, y);
        return;
    }
    p.normalize(d);
    writeX(object, ox + p.x);
    writeY(object, oy + p.y);
}

// Keeps the distance to the anchor and changes only the direction. By default the angle is added
// to the current one: (2,0) turned by 90 about (0,0) goes to (0,2). With relative false, the angle
// is the final direction itself.
void Utils::rotateAround(const rt::ObjectPtr& object, const rt::ObjectPtr& anchor, double angle,
                         std::optional<bool> relative) {
    double ax = readX(anchor), ay = readY(anchor);
    double ox = readX(object), oy = readY(object);
    // The parameter hides the function of the same name, hence the qualified call.
    if (relative.value_or(true)) angle += Utils::angle(ax, ay, ox, oy);
    double radius = distance(ax, ay, ox, oy);
    angleXY(object, angle, radius, ax, ay);
}

// The inset narrows the rectangle on all sides: x 0, width 100 and inset 10 allow 10 to 90. If the
// inset is more than half the width the two bounds change places, which clamp accepts.
void Utils::clampInRect(const rt::ObjectPtr& object, double x, double y, double width, double height, double inset) {
    writeX(object, clamp(readX(object), x + inset, x + width - inset));
    writeY(object, clamp(readY(object), y + inset, y + height - inset));
}

double Utils::distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// Leaves out the square root; enough for comparing distances, provided the other side is squared
// too.
double Utils::distanceSquared(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

// Zero inside the rectangle or on its border. Beside one side only the gap on a single axis
// counts, and past a corner it is the distance to that corner: (13,14) against a 10 by 10
// rectangle at the origin gives 5.
double Utils::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
    if (px >= rx && px <= rx + rw) {
        if (py >= ry && py <= ry + rh) return 0;
        return py > ry ? py - (ry + rh) : ry - py;
    }
    if (py >= ry && py <= ry + rh) return px > rx ? px - (rx + rw) : rx - px;
    double cx = px > rx ? rx + rw : rx;
    double cy = py > ry ? ry + rh : ry;
    return distance(px, py, cx, cy);
}

// The overlap tests are strict, so rectangles that only touch are not treated as overlapping, yet
// their gap still comes out as 0.
double Utils::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
    if (x1 < x2 + w2 && x2 < x1 + w1) {
        if (y1 < y2 + h2 && y2 < y1 + h1) return 0;
        return y1 > y2 ? y1 - (y2 + h2) : y2 - (y1 + h1);
    }
    if (y1 < y2 + h2 && y2 < y1 + h1) return x1 > x2 ? x1 - (x2 + w2) : x2 - (x1 + w1);
    // Apart on both axes. The gap comes out negative when the first rectangle lies further along
    // the axis, which the squaring below cancels. Gaps of 3 and 4 give 5.
    double dx = x1 > x2 ? (x2 + w2) - x1 : x2 - (x1 + w1);
    double dy = y1 > y2 ? (y2 + h2) - y1 : y2 - (y1 + h1);
    return std::sqrt(dx * dx + dy * dy);
}

// Moves the value by the amount without passing the target: from 5 towards 8 by 2 gives 7, then 8.
// A value already at the target stays there for any amount of 0 or more.
double Utils::approach(double value, double target, double amount) {
    if (target > value) return value + amount > target ? target : value + amount;
    return target > value - amount ? target : value - amount;
}

// The bounds may come in either order: clamping 5 to 8 and 2 gives 5, and 9 gives 8. scaleClamp
// and clampInRect depend on this.
double Utils::clamp(double value, double min, double max) {
    if (max > min) {
        // The negated comparison is also true for NaN, so a NaN value turns into the larger bound
        // instead of passing through.
        if (!(value < max)) value = max;
        return value > min ? value : min;
    }
    if (!(value < min)) value = min;
    return value > max ? value : max;
}

// A missing t counts as 1 and gives b. t is not limited, so values outside 0 to 1 run past the
// ends.
double Utils::lerp(double a, double b, std::optional<double> t) {
    return (b - a) * t.value_or(1.0) + a;
}

// Maps one range onto another in proportion: 5 in 0 to 10 becomes 50 in 0 to 100. Values outside
// the first range land outside the second. min and max must differ, as their difference is the
// divisor.
double Utils::scale(double value, double min, double max, double min2, double max2) {
    return (value - min) / (max - min) * (max2 - min2) + min2;
}

// The target range may run backwards: 2 in 0 to 10, mapped to 100 down to 0, gives 80, and 12 is
// held at 0.
double Utils::scaleClamp(double value, double min, double max, double min2, double max2) {
    return clamp(scale(value, min, max, min2, max2), min2, max2);
}

// NaN fails both tests and gives 0, like zero itself.
std::int32_t Utils::sign(double value) {
    if (value < 0) return -1;
    if (value > 0) return 1;
    return 0;
}

// --- Lists and choices

std::int32_t Utils::indexOf(const rt::ArrayPtr& list, const rt::Dynamic& value) {
    // A null list counts as empty here, as it does in contains and removeValueFromArray.
    if (!list) return -1;
    // The length is read on every step: the caller's walk may change the list.
    for (int i = 0; i < list->length(); ++i)
        if (list->items()[static_cast<std::size_t>(i)] == value) return i;
    return -1;
}

bool Utils::contains(const rt::ArrayPtr& list, const rt::Dynamic& value) {
    if (!list) return false;
    for (int i = list->length() - 1; i >= 0; --i)
        if (list->items()[static_cast<std::size_t>(i)] == value) return true;
    return false;
}

// Removes every match, not just the first. Walking from the end means a removal shifts only
// entries already visited: taking 2 out of 1, 2, 2 leaves 1.
void Utils::removeValueFromArray(const rt::ArrayPtr& list, const rt::Dynamic& value) {
    if (!list) return;
    for (int i = list->length() - 1; i >= 0; --i) {
        // If the list has shrunk below i in the meantime, the loop steps down until the index is
        // valid again.
        if (i >= list->length()) continue;
        if (list->items()[static_cast<std::size_t>(i)] == value) list->removeAt(i);
    }
}

// A null list raises a script error here, unlike in the search and removal helpers above.
void Utils::clear(const rt::ArrayPtr& list) {
    rt::ScriptError::deref(list).clear();
}

// A value that is not in the list has index -1, so the first option follows it. After the last
// option comes the first when looping, which is the default; without looping the last one stays. A
// null or empty list gives null.
rt::Dynamic Utils::next(const rt::Dynamic& current, const rt::ArrayPtr& options, std::optional<bool> loop) {
    if (!options || options->empty()) return {};
    int n = options->length();
    int i = indexOf(options, current);
    if (loop.value_or(true)) return options->get((i + 1) % n);
    return options->get(std::min(i + 1, n - 1));
}

rt::Dynamic Utils::prev(const rt::Dynamic& current, const rt::ArrayPtr& options, std::optional<bool> loop) {
    if (!options || options->empty()) return {};
    int n = options->length();
    int i = indexOf(options, current);
    // Adding n keeps the left side of the remainder from going negative for a listed value: index
    // 0 of 3 gives (3 + 0 - 1) % 3 = 2.
    if (loop.value_or(true)) return options->get((n + i - 1) % n);
    return options->get(std::max(i - 1, 0));
}

// A two-way toggle: a gives b, and whatever is not a, including a third value, gives a.
rt::Dynamic Utils::swap(const rt::Dynamic& current, const rt::Dynamic& a, const rt::Dynamic& b) {
    return current == a ? b : a;
}

// Lists frame numbers from one end to the other, both included, counting down when from is larger.
// skip is the number of frames left out between entries: 0 to 6 with skip 1 gives 0, 2, 4, 6,
// while 0 to 5 ends at 4.
rt::ArrayPtr Utils::frames(std::int32_t from, std::int32_t to, std::int32_t skip) {
    auto out = rt::Array::make();
    // A negative skip would never get anywhere; it counts as no skip.
    std::int64_t step = std::max<std::int64_t>(std::int64_t{skip} + 1, 1);
    if (from < to) {
        // The counter is 64 bits wide, so stepping past an end near the 32-bit limit cannot
        // overflow and loop on.
        for (std::int64_t v = from; v <= to; v += step) out->push(static_cast<std::int32_t>(v));
    } else {
        // Equal ends also come here and give a single entry.
        for (std::int64_t v = from; v >= to; v -= step) out->push(static_cast<std::int32_t>(v));
    }
    return out;
}

// --- Maps, copies and text

std::int32_t Utils::mapCount(const rt::MapPtr& map) {
    return rt::ScriptError::deref(map).size();
}

bool Utils::mapContainsValue(const rt::MapPtr& map, const rt::Dynamic& value) {
    for (const rt::Dynamic& v : rt::ScriptError::deref(map).values())
        if (v == value) return true;
    return false;
}

// Only the exact text "keys" selects the keys; anything else gives the values.
rt::ArrayPtr Utils::mapToList(const rt::MapPtr& map, const std::string& kind) {
    rt::Map& m = rt::ScriptError::deref(map);
    return std::make_shared<rt::Array>(kind == "keys" ? m.keys() : m.values());
}

// A shallow copy: the entries are carried over as they are, without going through the cloner. The
// new map is made with the same key kind so that it takes the same keys.
rt::MapPtr Utils::copyMap(const rt::MapPtr& map) {
    rt::Map& m = rt::ScriptError::deref(map);
    auto out = rt::Map::make(m.keyKind());
    for (const rt::Dynamic& key : m.keys()) out->set(key, m.get(key));
    return out;
}

rt::Dynamic Utils::clone(const rt::Dynamic& value) {
    return cloner->clone(value);
}

// True only for the exact text "true". Other spellings, numbers and even a boolean true give
// false, because the value has to be a string.
bool Utils::toBoolean(const rt::Dynamic& text) {
    return text.isString() && text.stringValue() == "true";
}

// --- Time and stored sound settings

double Utils::timeFlag() {
    double now = fw::Timer::getTimer() / 1000.0;
    // The seconds since the previous call or since the time given to set_time. There is one mark
    // for the whole program, so two users of this function shorten each other's intervals.
    double result = now - _time;
    _time = now;
    return result;
}

void Utils::set_time(double seconds) {
    _time = seconds;
}

double Utils::get_volume() {
    return _volume;
}

// Negative values become 0, but there is no upper limit. The return value is the volume actually
// stored, which can differ from the argument.
double Utils::set_volume(double value) {
    if (value < 0) value = 0;
    if (value != _volume) {
        _volume = value;
        // Changes the shared transform in place; code that holds the object sees the new volume.
        rt::ScriptError::deref(_soundTransform).volume = value;
    }
    return _volume;
}

double Utils::get_pan() {
    return _pan;
}

// Limited to -1 to 1, then stored and passed on in the same way as the volume.
double Utils::set_pan(double value) {
    if (value < -1) value = -1;
    if (value > 1) value = 1;
    if (value != _pan) {
        _pan = value;
        rt::ScriptError::deref(_soundTransform).pan = value;
    }
    return _pan;
}

// --- Display trees

void Utils::applyToAllChildren(const fw::DisplayObjectContainerPtr& container,
                               const std::function<void(const fw::DisplayObjectPtr&)>& f) {
    fw::DisplayObjectContainer& c = rt::ScriptError::deref(container);
    // The count is read once, so f must not add or remove children of a container that is still
    // being walked.
    const int n = c.get_numChildren();
    for (int i = 0; i < n; ++i) {
        fw::DisplayObjectPtr child = c.getChildAt(i);
        if (!child) rt::ScriptError::nullObjectReference();
        // Descends first, so f sees a container only after everything inside it. The outermost
        // container is not passed to f.
        if (auto inner = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(child)) applyToAllChildren(inner, f);
        f(child);
    }
}

void Utils::applyToAllChildren(const fw::DisplayObjectContainerPtr& container, const rt::FunctionPtr& f) {
    // Checked before the walk, so a null function raises the error even when the container has no
    // children.
    if (!f) rt::ScriptError::nullObjectReference();
    applyToAllChildren(container, [&f](const fw::DisplayObjectPtr& child) { f->call({rt::Dynamic(child)}); });
}

// Takes the whole tree apart, not just the top level: each nested container is emptied before it
// is detached.
void Utils::removeAllChildren(const fw::DisplayObjectContainerPtr& container) {
    fw::DisplayObjectContainer& c = rt::ScriptError::deref(container);
    // The count is read again on each pass and index 0 is always taken, so no index goes stale as
    // the list shrinks.
    while (c.get_numChildren() > 0) {
        fw::DisplayObjectPtr child = c.getChildAt(0);
        if (auto inner = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(child)) {
            removeAllChildren(inner);
        } else if (auto tiles = std::dynamic_pointer_cast<fw::Tilemap>(child)) {
            // The tiles of a tile map are not display children, so they need their own removal.
            removeAllTiles(tiles);
        }
        c.removeChildAt(0);
    }
}

void Utils::removeAllTiles(const rt::ObjectPtr& tiles) {
    // Tile maps are the framework's only tile containers; tiles hold no tiles.
    auto map = std::dynamic_pointer_cast<fw::Tilemap>(tiles);
    if (!map) {
        // Here only for its null check: a null raises a script error, while another kind of object
        // is left as it is.
        rt::ScriptError::deref(tiles);
        return;
    }
    while (map->get_numTiles() > 0) map->removeTile(map->getTileAt(0));
}

void Utils::demouse(const fw::DisplayObjectContainerPtr& container) {
    fw::DisplayObjectContainer& c = rt::ScriptError::deref(container);
    const int n = c.get_numChildren();
    for (int i = 0; i < n; ++i) {
        // Only containers are followed. A plain child needs no flag of its own, as switching off
        // mouseChildren on its parent covers it.
        if (auto inner = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(c.getChildAt(i))) demouse(inner);
        c.set_mouseEnabled(false);
        c.set_mouseChildren(false);
    }
}

// Measures the object in its own coordinates and negates the top left corner, which gives the
// position of its origin inside its bounds: bounds starting at (-16,-8) give (16,8).
fw::PointPtr Utils::getAnchorPoint(const fw::DisplayObjectPtr& object) {
    fw::RectanglePtr r = rt::ScriptError::deref(object).getRect(object);
    return std::make_shared<fw::Point>(-r->x, -r->y);
}

// --- Camera

void Utils::setCamera(double x, double y) {
    // Moves the existing camera point instead of replacing it, so code that holds it follows
    // along.
    rt::ScriptError::deref(camera).setTo(x, y);
}

void Utils::resetCamera() {
    rt::ScriptError::deref(camera).setTo(0, 0);
}

// --- Colours

std::int32_t Utils::getColorRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
    // Packs without masking, so each argument must be 0 to 255; a blue of 256 would show up as a
    // green of 1. The top byte stays 0.
    return bits((ubits(r) << 16) | (ubits(g) << 8) | ubits(b));
}

std::int32_t Utils::getRed(std::int32_t color) { return (color >> 16) & 255; }
std::int32_t Utils::getGreen(std::int32_t color) { return (color >> 8) & 255; }
std::int32_t Utils::getBlue(std::int32_t color) { return color & 255; }

// Strips an alpha of 0xFF from a signed colour: 0xFF336699 is negative, and adding 0x1000000 wraps
// it round to 0x336699. Colours that are not negative are returned unchanged.
std::int32_t Utils::convertColor(std::int32_t color) {
    return color < 0 ? color + 0x1000000 : color;
}

// Blends all four bytes, alpha included. A missing t gives the end colour, and a t at or beyond
// either end returns that colour exactly, without arithmetic.
std::int32_t Utils::colorLerp(std::int32_t from, std::int32_t to, std::optional<double> t) {
    if (!t) return to;
    double f = *t;
    if (f <= 0) return from;
    if (f >= 1) return to;
    auto channel = [f](std::uint32_t a, std::uint32_t b) {
        double ca = static_cast<double>(a & 255u), cb = static_cast<double>(b & 255u);
        // Truncates instead of rounding: halfway from 0 to 255 is 127.5 and gives 127. With f
        // between 0 and 1 the result stays between the two bytes, so the packing below needs no
        // mask.
        return ubits(rt::Std::toInt(ca + (cb - ca) * f));
    };
    std::uint32_t a = ubits(from), b = ubits(to);
    std::uint32_t alpha = channel(a >> 24, b >> 24);
    std::uint32_t red = channel(a >> 16, b >> 16);
    std::uint32_t green = channel(a >> 8, b >> 8);
    std::uint32_t blue = channel(a, b);
    return bits((alpha << 24) | (red << 16) | (green << 8) | blue);
}

// --- By-name access

namespace {

// These adapters send by-name access through the getters and setters, so an assignment from a
// script is limited and reaches the sound transform too. The write adapters for volume and pan
// return the value stored, not the one given.
rt::Dynamic readVolume() { return Utils::get_volume(); }
rt::Dynamic writeVolume(const rt::Dynamic& v) { return Utils::set_volume(v.toFloat()); }
rt::Dynamic readPan() { return Utils::get_pan(); }
rt::Dynamic writePan(const rt::Dynamic& v) { return Utils::set_pan(v.toFloat()); }
// `time` can only be assigned.
rt::Dynamic readTime() { return {}; }
rt::Dynamic writeTime(const rt::Dynamic& v) {
    Utils::set_time(v.toFloat());
    return v.toFloat();
}

// volume and pan are registered as properties that run the setters, while _volume and _pan are the
// bare fields, where a write bypasses the limits and the sound transform. The statics are defined
// earlier in the same source, so they are initialised before this runs. The cast picks the
// applyToAllChildren overload that takes a script function.
const bool registered = rt::ClassBuilder<Utils>("com.tessary.utils.Utils")
                            .noConstructor()
                            .staticConstant<&Utils::INTEGER_MAX>("INTEGER_MAX")
                            .staticConstant<&Utils::NUMBER_MAX_VALUE>("NUMBER_MAX_VALUE")
                            .staticConstant<&Utils::blackColor>("blackColor")
                            .staticConstant<&Utils::DEG>("DEG")
                            .staticConstant<&Utils::RAD>("RAD")
                            .staticField<&Utils::cloner>("cloner")
                            .staticField<&Utils::camera>("camera")
                            .staticField<&Utils::point>("point")
                            .staticField<&Utils::point2>("point2")
                            .staticField<&Utils::rect>("rect")
                            .staticField<&Utils::zero>("zero")
                            .staticField<&Utils::matrix>("matrix")
                            .staticField<&Utils::sprite>("sprite")
                            .staticField<&Utils::collision>("collision")
                            .staticField<&Utils::_soundTransform>("_soundTransform")
                            .staticProperty("time", &readTime, &writeTime)
                            .staticField<&Utils::_time>("_time")
                            .staticField<&Utils::_volume>("_volume")
                            .staticField<&Utils::_pan>("_pan")
                            .staticProperty("volume", &readVolume, &writeVolume)
                            .staticProperty("pan", &readPan, &writePan)
                            .staticField<&Utils::width>("width")
                            .staticField<&Utils::height>("height")
                            .staticField<&Utils::elapsed>("elapsed")
                            .staticField<&Utils::rate>("rate")
                            .staticField<&Utils::bounds>("bounds")
                            .staticField<&Utils::_updateTime>("_updateTime")
                            .staticField<&Utils::_renderTime>("_renderTime")
                            .staticField<&Utils::_gameTime>("_gameTime")
                            .staticField<&Utils::_flashTime>("_flashTime")
                            .staticField<&Utils::_bitmap>("_bitmap")
                            .staticField<&Utils::_seed>("_seed")
                            .staticField<&Utils::_getSeed>("_getSeed")
                            .staticField<&Utils::stage>("stage")
                            .staticMethod<&Utils::resetStatics>("resetStatics")
                            .staticMethod<&Utils::angle>("angle")
                            .staticMethod<&Utils::angleXY>("angleXY")
                            .staticMethod<&Utils::anchorTo>("anchorTo")
                            .staticMethod<&Utils::rotateAround>("rotateAround")
                            .staticMethod<&Utils::stepTowards>("stepTowards")
                            .staticMethod<&Utils::clampInRect>("clampInRect")
                            .staticMethod<&Utils::distance>("distance")
                            .staticMethod<&Utils::distanceSquared>("distanceSquared")
                            .staticMethod<&Utils::distanceRectPoint>("distanceRectPoint")
                            .staticMethod<&Utils::distanceRects>("distanceRects")
                            .staticMethod<&Utils::approach>("approach")
                            .staticMethod<&Utils::clamp>("clamp")
                            .staticMethod<&Utils::lerp>("lerp")
                            .staticMethod<&Utils::scale>("scale")
                            .staticMethod<&Utils::scaleClamp>("scaleClamp")
                            .staticMethod<&Utils::sign>("sign")
                            .staticMethod<&Utils::indexOf>("indexOf")
                            .staticMethod<&Utils::contains>("contains")
                            .staticMethod<&Utils::removeValueFromArray>("removeValueFromArray")
                            .staticMethod<&Utils::clear>("clear")
                            .staticMethod<&Utils::next>("next")
                            .staticMethod<&Utils::prev>("prev")
                            .staticMethod<&Utils::swap>("swap")
                            .staticMethod<&Utils::frames>("frames")
                            .staticMethod<&Utils::mapCount>("mapCount")
                            .staticMethod<&Utils::mapContainsValue>("mapContainsValue")
                            .staticMethod<&Utils::mapToList>("mapToList")
                            .staticMethod<&Utils::copyMap>("copyMap")
                            .staticMethod<&Utils::clone>("clone")
                            .staticMethod<&Utils::toBoolean>("toBoolean")
                            .staticMethod<&Utils::timeFlag>("timeFlag")
                            .staticMethod<&Utils::set_time>("set_time")
                            .staticMethod<&Utils::get_volume>("get_volume")
                            .staticMethod<&Utils::set_volume>("set_volume")
                            .staticMethod<&Utils::get_pan>("get_pan")
                            .staticMethod<&Utils::set_pan>("set_pan")
                            .staticMethod<static_cast<void (*)(const fw::DisplayObjectContainerPtr&, const rt::FunctionPtr&)>(
                                &Utils::applyToAllChildren)>("applyToAllChildren")
                            .staticMethod<&Utils::removeAllChildren>("removeAllChildren")
                            .staticMethod<&Utils::removeAllTiles>("removeAllTiles")
                            .staticMethod<&Utils::demouse>("demouse")
                            .staticMethod<&Utils::getAnchorPoint>("getAnchorPoint")
                            .staticMethod<&Utils::setCamera>("setCamera")
                            .staticMethod<&Utils::resetCamera>("resetCamera")
                            .staticMethod<&Utils::getColorRGB>("getColorRGB")
                            .staticMethod<&Utils::getRed>("getRed")
                            .staticMethod<&Utils::getGreen>("getGreen")
                            .staticMethod<&Utils::getBlue>("getBlue")
                            .staticMethod<&Utils::convertColor>("convertColor")
                            .staticMethod<&Utils::colorLerp>("colorLerp")
                            .staticMethod<&Utils::saveToSharedObject>("saveToSharedObject")
                            .staticMethod<&Utils::loadFromSharedObject>("loadFromSharedObject")
                            .staticMethod<&Utils::flushSharedObject>("flushSharedObject")
                            .staticMethod<&Utils::saveMap>("saveMap")
                            .staticMethod<&Utils::loadMap>("loadMap")
                            .staticMethod<&Utils::getConfigText>("getConfigText")
                            .staticMethod<&Utils::loadText>("loadText")
                            .staticMethod<&Utils::getConfigBytes>("getConfigBytes")
                            .staticMethod<&Utils::loadBytes>("loadBytes")
                            .staticMethod<&Utils::loadBitmapData>("loadBitmapData")
                            .staticMethod<&Utils::getConfigBitmap>("getConfigBitmap")
                            .staticMethod<&Utils::saveImage>("saveImage")
                            .done();

}  // namespace

}  // namespace com::tessary::utils
