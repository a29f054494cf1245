#pragma once
// Several masks of one actor acting as one: an overlap of any member is an
// overlap of the list. Its box (_x, _y, _width, _height) spans the members'
// boxes; its collideTypes are the groups its members' groups collide with.

#include "com/tessary/models/collision/Hitbox.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <vector>

namespace com::tessary::models::collision {

class Masklist : public Hitbox {
public:
    static constexpr const char* CLASS_NAME = "com.tessary.models.collision.Masklist";

    explicit Masklist(const std::vector<MaskPtr>& masks = {}, const std::shared_ptr<MaskActor>& parent = nullptr);
    // By name: the list's elements taken as masks.
    Masklist(const rt::ArrayPtr& masks, const std::shared_ptr<MaskActor>& parent);
    ~Masklist() override;

    // The first member that overlaps wins; members whose group does not
    // collide with the other's are skipped (except against lists and regions).
    bool collide(Mask& other) override;
    bool collideMasklist(Masklist& other) override;
    void assignTo(const std::shared_ptr<MaskActor>& parent) override;
    void update() override;

    MaskPtr add(const MaskPtr& mask);
    MaskPtr remove(const MaskPtr& mask);
    // By index modulo the member count; the members left end in reverse order.
    void removeAt(int index = 0);
    void removeAll();
    // Null for an empty list or a negative remainder.
    MaskPtr getMask(int index = 0) const;
    int get_count() const { return _count; }

    std::vector<MaskPtr> _masks;
    // Scratch for removals; swaps with _masks after each.
    std::vector<MaskPtr> _temp;
    int _count = 0;

private:
    // A member's group -1000 becomes its parent's group.
    static void resolveGroup(Mask& mask);
};

using MasklistPtr = std::shared_ptr<Masklist>;

}  // namespace com::tessary::models::collision
