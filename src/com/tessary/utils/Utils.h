#pragma once
// Static helpers shared by the engine and the game's scripts: maths and
// plane geometry, lists and maps of dynamic values, colours, timing, the
// stored sound settings, display-tree walks, and the process-wide settings
// and scratch objects they use.

#include "framework/geom/Matrix.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Dynamic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fw {
class BitmapData;
class ByteArray;
class Cloner;
class DisplayObject;
class DisplayObjectContainer;
class Future;
class SharedObject;
class SoundTransform;
class Sprite;
}  // namespace fw

namespace com::tessary::models::actor {
class Collision;
}

namespace com::tessary::utils {

class Utils {
public:
    Utils() = delete;

    // Constants.
    static const std::int32_t INTEGER_MAX;
    static const double NUMBER_MAX_VALUE;
    static const std::int32_t blackColor;
    // Degrees/radians factors. They are these literals, not 180/pi and
    // pi/180: scripts' results depend on the last digits.
    static const double DEG;
    static const double RAD;
    static std::shared_ptr<fw::Cloner> cloner;

    // State set back by resetStatics (with new objects for the objects).
    // The position last given to setCamera.
    static fw::PointPtr camera;
    // Scratch objects shared by everyone: set every value before use and
    // keep nothing in them across calls into other code.
    static fw::PointPtr point;
    static fw::PointPtr point2;
    static fw::RectanglePtr rect;
    // The origin, for zero offsets; nobody writes it.
    static fw::PointPtr zero;
    static fw::MatrixPtr matrix;
    static std::shared_ptr<fw::Sprite> sprite;
    static std::shared_ptr<models::actor::Collision> collision;
    // Mirrors volume and pan; playback does not read it.
    static std::shared_ptr<fw::SoundTransform> _soundTransform;
    static double _time;  // seconds, reference point of timeFlag
    static double _volume;
    static double _pan;
    static std::int32_t width;
    static std::int32_t height;
    static double elapsed;
    static double rate;
    static rt::ObjectPtr bounds;
    static double _updateTime;
    static double _renderTime;
    static double _gameTime;
    static double _flashTime;
    static rt::MapPtr _bitmap;
    static std::int32_t _seed;
    static std::int32_t _getSeed;
    static rt::ObjectPtr stage;

    static void resetStatics();

    // --- Maths and geometry. Angles in degrees; y grows downwards, so a
    // growing angle turns clockwise on screen. A positioned object is any
    // object with numeric fields x and y reached by name.

    // From point 1 to point 2, in [0, 360].
    static double angle(double x1, double y1, double x2, double y2);
    // Places the object `length` (default 1) away from (x, y) in direction `angle`.
    static void angleXY(const rt::ObjectPtr& object, double angle, std::optional<double> length = {}, double x = 0,
                        double y = 0);
    // Moves the object on its circle around the anchor; `relative` (default
    // true) adds the object's current direction to the angle.
    // Pulls the object to within `distance` of the anchor. Uses `point`.
    static void anchorTo(const rt::ObjectPtr& object, const rt::ObjectPtr& anchor, double distance = 0);
    static void rotateAround(const rt::ObjectPtr& object, const rt::ObjectPtr& anchor, double angle = 0,
                             std::optional<bool> relative = {});
    // Moves the object at most `distance` (default 1) towards (x, y). Uses `point`.
    static void stepTowards(const rt::ObjectPtr& object, double x, double y, std::optional<double> distance = {});
    static void clampInRect(const rt::ObjectPtr& object, double x, double y, double width, double height,
                            double inset = 0);
    static double distance(double x1, double y1, double x2, double y2);
    static double distanceSquared(double x1, double y1, double x2, double y2);
    // 0 inside the rectangle.
    static double distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh);
    // 0 when the rectangles overlap.
    static double distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                                double h2);
    static double approach(double value, double target, double amount);
    // The bounds may come in either order; NaN gives the larger bound.
    static double clamp(double value, double min, double max);
    static double lerp(double a, double b, std::optional<double> t = {});
    static double scale(double value, double min, double max, double min2, double max2);
    static double scaleClamp(double value, double min, double max, double min2, double max2);
    static std::int32_t sign(double value);

    // --- Lists and choices, by dynamic equality.
    static std::int32_t indexOf(const rt::ArrayPtr& list, const rt::Dynamic& value);
    static bool contains(const rt::ArrayPtr& list, const rt::Dynamic& value);
    static void removeValueFromArray(const rt::ArrayPtr& list, const rt::Dynamic& value);
    static void clear(const rt::ArrayPtr& list);
    // `loop` defaults to true. An empty option list gives null.
    static rt::Dynamic next(const rt::Dynamic& current, const rt::ArrayPtr& options, std::optional<bool> loop = {});
    static rt::Dynamic prev(const rt::Dynamic& current, const rt::ArrayPtr& options, std::optional<bool> loop = {});
    static rt::Dynamic swap(const rt::Dynamic& current, const rt::Dynamic& a, const rt::Dynamic& b);
    // from, from +/- (skip + 1), ... up to and including `to` when reached.
    static rt::ArrayPtr frames(std::int32_t from, std::int32_t to, std::int32_t skip = 0);

    // --- Maps, copies and text.
    static std::int32_t mapCount(const rt::MapPtr& map);
    static bool mapContainsValue(const rt::MapPtr& map, const rt::Dynamic& value);
    // The keys when kind is exactly "keys", else the values.
    static rt::ArrayPtr mapToList(const rt::MapPtr& map, const std::string& kind);
    // Entries shared, not copied.
    static rt::MapPtr copyMap(const rt::MapPtr& map);
    static rt::Dynamic clone(const rt::Dynamic& value);
    // Exactly the text "true".
    static bool toBoolean(const rt::Dynamic& text);

    // --- Time and stored sound settings.
    // Seconds since the reference point, which then moves to now.
    static double timeFlag();
    static void set_time(double seconds);
    static double get_volume();
    static double set_volume(double value);
    static double get_pan();
    static double set_pan(double value);

    // --- Display trees.
    // Every descendant reaches f after its own descendants; the container
    // itself does not. f must not add or remove children on the way.
    static void applyToAllChildren(const std::shared_ptr<fw::DisplayObjectContainer>& container,
                                   const std::function<void(const std::shared_ptr<fw::DisplayObject>&)>& f);
    static void applyToAllChildren(const std::shared_ptr<fw::DisplayObjectContainer>& container, const rt::FunctionPtr& f);
    // Empties nested containers and tile maps on the way.
    static void removeAllChildren(const std::shared_ptr<fw::DisplayObjectContainer>& container);
    static void removeAllTiles(const rt::ObjectPtr& tiles);
    // Switches mouse handling off in every container that has children.
    static void demouse(const std::shared_ptr<fw::DisplayObjectContainer>& container);
    // The negated top-left of the object's own bounds, without strokes.
    static fw::PointPtr getAnchorPoint(const std::shared_ptr<fw::DisplayObject>& object);

    // --- Camera.
    static void setCamera(double x, double y);
    // Back to (0, 0), keeping the same point object.
    static void resetCamera();

    // --- Colours: 0xRRGGBB, or 0xAARRGGBB as a signed 32-bit integer.
    // Components are not masked: a value above 255 spills over.
    static std::int32_t getColorRGB(std::int32_t r = 0, std::int32_t g = 0, std::int32_t b = 0);
    static std::int32_t getRed(std::int32_t color);
    static std::int32_t getGreen(std::int32_t color);
    static std::int32_t getBlue(std::int32_t color);
    // An opaque ARGB value becomes its RGB part.
    static std::int32_t convertColor(std::int32_t color);
    // Channel by channel, truncated; without t the result is `to`.
    static std::int32_t colorLerp(std::int32_t from, std::int32_t to, std::optional<double> t = {});

    // ---- save slots and files (UtilsSaveSlot.cpp) ----
    // Field `name` of the slot's data becomes a deep copy of `value`; it
    // reaches the disk on the next flush.
    static void saveToSharedObject(const std::shared_ptr<fw::SharedObject>& so, const std::string& name, const rt::Dynamic& value);
    // A deep copy of the stored field; null when there is none.
    static rt::Dynamic loadFromSharedObject(const std::shared_ptr<fw::SharedObject>& so, const std::string& name);
    // Writes the slot; onComplete(true) once written, onComplete(false)
    // after a traced failure (the values stay in memory).
    static void flushSharedObject(const std::shared_ptr<fw::SharedObject>& so, const rt::FunctionPtr& onComplete);
    // Every entry of the map into the named storage (the values themselves),
    // then a flush.
    static void saveMap(const rt::MapPtr& map, const std::string& fileName, const rt::FunctionPtr& onComplete);
    // Every stored field of the named storage into the map; onComplete(true).
    static void loadMap(const rt::MapPtr& map, const std::string& fileName, const rt::FunctionPtr& onComplete);
    // Whole files relative to the working folder; a missing file gives ""
    // or an empty buffer.
    static std::string getConfigText(const std::string& path);
    static std::string loadText(const std::string& path);
    static std::shared_ptr<fw::ByteArray> getConfigBytes(const std::string& path);
    static std::shared_ptr<fw::ByteArray> loadBytes(const std::string& path);
    // A transparent image, or null when the file is no readable image.
    static std::shared_ptr<fw::BitmapData> loadBitmapData(const std::string& path);
    // A future of a new Bitmap showing the image file; it fails with the
    // load's error.
    static std::shared_ptr<fw::Future> getConfigBitmap(const std::string& path);
    // The whole image as a PNG file, created or replaced.
    static void saveImage(const std::shared_ptr<fw::BitmapData>& bitmapData, const std::string& path);
};

}  // namespace com::tessary::utils
