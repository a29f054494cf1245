/*
 * Bundles a region's position, identity and outline, keeping the first outline piece at hand in
 * shape. The by-name registration sends both shape fields through adapters.
 */
#include "com/tessary/models/scene/RegionDef.h"

#include "com/tessary/models/physics/ShapeValues.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene {

RegionDef::RegionDef(std::vector<std::shared_ptr<b2Shape>> shapes, int ID, std::string name, double x, double y, int shapeID,
                     fw::RectanglePtr simpleBounds)
    : x(x), y(y), shapes(std::move(shapes)), ID(ID), name(std::move(name)), shapeID(shapeID), simpleBounds(std::move(simpleBounds)) {
    // Reads the member, since the parameter was moved from. The piece is owned jointly by shape
    // and the list.
    shape = this->shapes.empty() ? nullptr : this->shapes.front();
}

namespace {
using R = RegionDef;
// The adapters act separately: emptying shapes by name leaves shape holding its piece, and the
// reverse.
const bool registered =
    rt::ClassBuilder<R>("com.tessary.models.scene.RegionDef")
        .field<&R::x>("x")
        .field<&R::y>("y")
        .fieldAdapter("shape", rt::FieldType::Object, &physics::getShape<R, b2Shape, &R::shape>, &physics::setShape<R, b2Shape, &R::shape>)
        .fieldAdapter("shapes", rt::FieldType::Object, &physics::getShapeList<R, &R::shapes>, &physics::setShapeList<R, &R::shapes>)
        .field<&R::ID>("ID")
        .field<&R::name>("name")
        .field<&R::shapeID>("shapeID")
        .field<&R::simpleBounds>("simpleBounds")
        .done();
}  // namespace

}  // namespace com::tessary::models::scene
