#pragma once
// Lets two fixtures touch when their groups collide by the game's group
// table. A fixture's group is that of its record, the owning actor's when
// the record says so (-1000) or there is none; the regions group meets
// every group.

#include <box2d/box2d.h>

#include <functional>
#include <utility>

namespace com::tessary::engine {

class GroupContactFilter final : public b2ContactFilter {
public:
    using Table = std::function<bool(int, int)>;

    static constexpr int REGIONS_GROUP = -2;

    explicit GroupContactFilter(Table collides) : collides_(std::move(collides)) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    // The group the fixture counts in; one with neither record nor owner
    // counts in the regions group, so it meets everything.
    static int groupOf(b2Fixture* fixture);

private:
    Table collides_;
};

}  // namespace com::tessary::engine
