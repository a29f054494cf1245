#pragma once
// A node of the display tree: its place in the parent (position, scale,
// rotation), how it shows (alpha, visibility, blend mode, filters, clip) and
// its bounds. Parents own their children; a child sees its parent through a
// plain pointer that the parent clears when the child leaves.

#include "framework/events/EventDispatcher.h"
#include "framework/geom/Matrix.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Array.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace fw {

class DisplayObject;
class DisplayObjectContainer;
class Stage;
class Transform;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// An axis-aligned box under construction: empty until a point is added.
struct Bounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;
    void add(double x, double y);
    void add(const Bounds& other);
    // Adds this box's corners as seen through `m`.
    void addTransformed(const Bounds& local, const Matrix& m);
    double width() const { return empty ? 0 : maxX - minX; }
    double height() const { return empty ? 0 : maxY - minY; }
};

class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    // Position, scale and rotation (degrees) within the parent.
    double get_x() const { return x_; }
    double set_x(double v) { return updateField(x_, v); }
    double get_y() const { return y_; }
    double set_y(double v) { return updateField(y_, v); }
    double get_scaleX() const { return scaleX_; }
    double set_scaleX(double v) { return updateField(scaleX_, v); }
    double get_scaleY() const { return scaleY_; }
    double set_scaleY(double v) { return updateField(scaleY_, v); }
    double get_rotation() const { return rotation_; }
    double set_rotation(double v);
    // Clamped to [0, 1] when written.
    double get_alpha() const { return alpha_; }
    double set_alpha(double v);
    bool get_visible() const { return visible_; }
    bool set_visible(bool v) { return updateField(visible_, v); }
    std::string get_name() const { return name_; }
    std::string set_name(const std::string& v) { return name_ = v; }
    // A code of BlendMode, or null for normal.
    rt::Dynamic get_blendMode() const { return blendMode_; }
    rt::Dynamic set_blendMode(const rt::Dynamic& v);
    int blendModeCode() const;
    rt::ArrayPtr get_filters() const { return filters_; }
    rt::ArrayPtr set_filters(rt::ArrayPtr v) {
        markChanged();
        return filters_ = std::move(v);
    }
    // A local clip: the content shifted by (-x, -y) and cut to (0, 0, w, h).
    // Set and read as copies.
    RectanglePtr get_scrollRect() const;
    RectanglePtr set_scrollRect(const RectanglePtr& r);
    const std::optional<Rectangle>& scrollRectValue() const { return scrollRect_; }
    bool get_mouseEnabled() const { return mouseEnabled_; }
    bool set_mouseEnabled(bool v) { return mouseEnabled_ = v; }
    bool get_cacheAsBitmap() const { return cacheAsBitmap_; }
    bool set_cacheAsBitmap(bool v) { return cacheAsBitmap_ = v; }
    // A per-object shader program; the renderer's default when null.
    rt::ObjectPtr get_shader() const { return shader_; }
    rt::ObjectPtr set_shader(rt::ObjectPtr s) {
        markChanged();
        return shader_ = std::move(s);
    }

    // Bounds in the parent's space; setting rescales to that size and does
    // nothing while the unscaled size is 0.
    virtual double get_width();
    virtual double set_width(double v);
    virtual double get_height();
    virtual double set_height(double v);
    // get_width and get_height from one bounds walk; a class that measures
    // itself otherwise overrides this with them.
    virtual void sizeInParent(double& width, double& height);

    std::shared_ptr<DisplayObjectContainer> get_parent() const;
    DisplayObjectContainer* parentPointer() const { return parent_; }
    // Whether this object or one above it listens for the type: a bubbling
    // event nobody hears need not be made.
    bool heardOnPath(const std::string& type) const;
    // The stage when this object is on it, else null.
    std::shared_ptr<Stage> get_stage() const;
    Stage* stagePointer() const;
    std::shared_ptr<DisplayObject> get_root() const;

    // The transform to the parent, from position, scale and rotation.
    Matrix localMatrix() const;
    // Takes position, scale and rotation from a whole matrix.
    void setLocalMatrix(const Matrix& m);
    // The local matrix after the scroll rectangle's shift: from the space the
    // content is drawn in to the parent's.
    Matrix contentMatrix() const;
    // The transform to the stage (or to the top of the tree).
    Matrix concatenatedMatrix() const;
    std::shared_ptr<Transform> get_transform();

    // Bounds with strokes (getBounds) or without (getRect), in the space of
    // `target` (own space when null).
    RectanglePtr getBounds(const std::shared_ptr<DisplayObject>& target);
    RectanglePtr getRect(const std::shared_ptr<DisplayObject>& target);
    std::shared_ptr<class Point> localToGlobal(const std::shared_ptr<class Point>& p) const;
    std::shared_ptr<class Point> globalToLocal(const std::shared_ptr<class Point>& p) const;
    bool hitTestPoint(double x, double y, bool shapeFlag = false);

    // The object's own content bounds in its own space, children included.
    virtual void localBounds(Bounds& out, bool withStrokes);

    std::string toString() const override;

    // Changes whenever this object or anything under it changes how it
    // draws (place, alpha, visibility, blend, clip, shader, filters,
    // content, children). Stamps come from one counter (ChangeStamps), so a
    // changed object never takes a stamp handed out before.
    std::uint64_t version() const { return version_; }
    // For changes the setters do not see (an object's own content).
    void markChanged();

protected:
    // Writes a field that shows, marking a change only when the value differs.
    template <typename T>
    T updateField(T& field, T v) {
        if (field != v) {
            field = v;
            markChanged();
        }
        return field;
    }

    std::vector<std::shared_ptr<EventDispatcher>> propagationPath() const override;

private:
    friend class DisplayObjectContainer;

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool cacheAsBitmap_ = false;
    std::string name_;
    rt::Dynamic blendMode_;
    rt::ArrayPtr filters_;
    std::optional<Rectangle> scrollRect_;
    rt::ObjectPtr shader_;
    DisplayObjectContainer* parent_ = nullptr;
    // The position among the parent's children, when the parent has it counted.
    std::size_t indexInParent_ = 0;
    std::uint64_t version_;
};

}  // namespace fw
