/*
 * Reduces each fixture to a group number, then lets the regions group through or asks the table
 * about the pair.
 */
#include "com/tessary/engine/box2d/GroupContactFilter.h"

#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/physics/BodyData.h"
#include "com/tessary/models/physics/FixtureData.h"

namespace com::tessary::engine {

using models::physics::BodyData;
using models::physics::FixtureData;

int GroupContactFilter::groupOf(b2Fixture* fixture) {
    const FixtureData* data = FixtureData::of(fixture);
    // A group set on the fixture wins; otherwise the actor's is used, if that weakly held actor
    // still exists.
    if (data && data->groupID != FixtureData::OWNER_GROUP) return data->groupID;
    if (const BodyData* body = BodyData::of(fixture->GetBody()))
        if (auto actor = body->actor.lock()) return actor->groupID;
    // Nothing of ours to go by: keep Box2D's answer, which is to touch.
    return REGIONS_GROUP;
}

bool GroupContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const int ga = groupOf(a);
    const int gb = groupOf(b);
    if (ga == REGIONS_GROUP || gb == REGIONS_GROUP) return true;
    // Without a table, pairs of ordinary groups never touch.
    return collides_ && collides_(ga, gb);
}

}  // namespace com::tessary::engine
