#include "com/tessary/models/collision/Hitbox.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models::collision {

Hitbox::Hitbox(int width, int height, int x, int y, bool solid, int groupID)
    : width(width), height(height), x(x), y(y), solid(solid), groupID(groupID) {}

namespace {
const bool registered = rt::ClassBuilder<Hitbox>("com.tessary.models.collision.Hitbox")
                            .constructor<int, int, int, int, bool, int>()
                            .field<&Hitbox::width>("width")
                            .field<&Hitbox::height>("height")
                            .field<&Hitbox::x>("x")
                            .field<&Hitbox::y>("y")
                            .field<&Hitbox::solid>("solid")
                            .field<&Hitbox::groupID>("groupID")
                            .done();
}

}  // namespace com::tessary::models::collision
