/*
 * Constructs the outline record and registers its fields by name with the runtime, so access by
 * name reaches the same members that C++ code uses.
 */
#include "com/tessary/models/scene/Wireframe.h"

#include "com/tessary/models/physics/ShapeValues.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene {

Wireframe::Wireframe(double x, double y, double width, double height, std::shared_ptr<Outline> shape, std::shared_ptr<Outline> shape2)
    : x(x), y(y), shape(std::move(shape)), shape2(std::move(shape2)), width(width), height(height) {}

namespace {
using W = Wireframe;
using O = Wireframe::Outline;
// The two outlines go through the physics getShape and setShape adapters, while the four numbers
// are bound straight to their members.
const bool registered =
    rt::ClassBuilder<W>("com.tessary.models.scene.Wireframe")
        .field<&W::x>("x")
        .field<&W::y>("y")
        .fieldAdapter("shape", rt::FieldType::Object, &physics::getShape<W, O, &W::shape>, &physics::setShape<W, O, &W::shape>)
        .fieldAdapter("shape2", rt::FieldType::Object, &physics::getShape<W, O, &W::shape2>, &physics::setShape<W, O, &W::shape2>)
        .field<&W::width>("width")
        .field<&W::height>("height")
        .done();
}  // namespace

}  // namespace com::tessary::models::scene
