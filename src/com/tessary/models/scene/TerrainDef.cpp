/*
 * Builds a terrain region from its shapes, mirrors the first shape into a field of its own, and
 * registers the fields with the runtime by name, the two shape fields going through adapter
 * functions.
 */
#include "com/tessary/models/scene/TerrainDef.h"

#include "com/tessary/models/physics/ShapeValues.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene {

TerrainDef::TerrainDef(std::vector<std::shared_ptr<b2Shape>> shapes, int ID, std::string name, double x, double y, int groupID,
                       int fillColor)
    : x(x), y(y), shapes(std::move(shapes)), ID(ID), name(std::move(name)), groupID(groupID), fillColor(fillColor) {
    // The parameter has been moved from by now, so the member is read; front() on an empty vector
    // would be undefined, hence the null.
    shape = this->shapes.empty() ? nullptr : this->shapes.front();
}

namespace {
using T = TerrainDef;
const bool registered =
    rt::ClassBuilder<T>("com.tessary.models.scene.TerrainDef")
        .field<&T::x>("x")
        .field<&T::y>("y")
        .fieldAdapter("shape", rt::FieldType::Object, &physics::getShape<T, b2Shape, &T::shape>, &physics::setShape<T, b2Shape, &T::shape>)
        .fieldAdapter("shapes", rt::FieldType::Object, &physics::getShapeList<T, &T::shapes>, &physics::setShapeList<T, &T::shapes>)
        .field<&T::ID>("ID")
        .field<&T::name>("name")
        .field<&T::groupID>("groupID")
        .field<&T::fillColor>("fillColor")
        .done();
}  // namespace

}  // namespace com::tessary::models::scene
