#pragma once
// The collision shape of an actor in simple physics. A bare mask stands for
// the actor's whole collision box; the subclasses are boxes, tile grids,
// pixel masks and lists of masks. Pairs are tested through each mask's
// `_check` table, keyed by the other side's class name: the table's entries
// call this mask's virtual tests, so an override is reached through an entry
// a base constructor made.

#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace fw {
class Graphics;
}

namespace com::tessary::engine {
class SceneActor;
}

namespace com::tessary::models::collision {

class CollisionInfo;
class Masklist;

using MaskActor = engine::SceneActor;

class Mask : public rt::Object {
public:
    static constexpr const char* CLASS_NAME = "com.tessary.models.collision.Mask";

    // Calls `self`'s test against `other`; `other` is of the class the entry
    // is keyed by.
    using CheckFn = bool (*)(Mask& self, Mask& other);
    struct CheckEntry {
        std::string className;
        CheckFn check;
    };

    Mask();
    ~Mask() override;
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    // Throws "Mask must be attached to a parent Entity" without a parent.
    virtual bool collide(Mask& other);
    // This parent's collision box against the other's.
    virtual bool collideMask(Mask& other);
    virtual bool collideMasklist(Masklist& list);
    virtual void assignTo(const std::shared_ptr<MaskActor>& parent);
    virtual void update();

    void debugDraw(const std::shared_ptr<fw::Graphics>& graphics, double scaleX, double scaleY);
    // The parent's box, about its current offset, projected onto the axis.
    void projectMask(const fw::Point& axis, CollisionInfo& info);

    // The entry for a class name, null when there is none.
    CheckFn checkFor(const std::string& className) const;
    std::shared_ptr<MaskActor> parentActor() const { return parent.lock(); }
    // The parent, or the null-reference error.
    MaskActor& requireParent() const;

    // The actor owns its mask; this observes it.
    std::weak_ptr<MaskActor> parent;
    // -1000: the parent's group, filled in by the first list that handles it.
    int groupID = 0;
    // The list holding this mask; the list clears it when it lets the mask go.
    Masklist* list = nullptr;
    fw::RectanglePtr lastBounds;
    std::weak_ptr<Mask> lastCheckedMask;
    int lastColID = -1;
    bool solid = true;
    // Groups this mask collides with; filled by Masklist::add.
    std::vector<int> collideTypes;
    std::string _class;
    std::vector<CheckEntry> _check;

protected:
    // Adds the entry, or replaces the one of that class.
    void setCheck(const std::string& className, CheckFn check);
    // Marks this mask as the one that produced the last overlap.
    void checkedBySelf();

    // Strict: boxes that share only an edge or a corner do not overlap.
    static bool overlaps(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
        return x1 + w1 > x2 && y1 + h1 > y2 && x2 + w2 > x1 && y2 + h2 > y1;
    }
};

using MaskPtr = std::shared_ptr<Mask>;

}  // namespace com::tessary::models::collision
