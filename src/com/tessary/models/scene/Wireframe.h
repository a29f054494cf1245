#pragma once
// One terrain outline of a scene: a closed chain of edges the engine makes
// a solid body of.

#include "com/tessary/io/ShapeReader.h"
#include "runtime/Object.h"

#include <memory>

namespace com::tessary::models::scene {

class Wireframe : public rt::Object {
public:
    using Outline = io::ShapeReader::WireframeOutline;

    Wireframe() = default;
    Wireframe(double x, double y, double width, double height, std::shared_ptr<Outline> shape, std::shared_ptr<Outline> shape2);

    // Pixels.
    double x = 0;
    double y = 0;
    // Edges in physics units.
    std::shared_ptr<Outline> shape;
    // Left empty by the scene loader.
    std::shared_ptr<Outline> shape2;
    // Extent of the outline, physics units; 0 when unknown.
    double width = 0;
    double height = 0;
};

using WireframePtr = std::shared_ptr<Wireframe>;

}  // namespace com::tessary::models::scene
