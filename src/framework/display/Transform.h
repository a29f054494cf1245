#pragma once
// A display object's transform as one value: its matrix, read as a copy and
// written whole.

#include "framework/geom/Matrix.h"
#include "runtime/Object.h"

#include <memory>

namespace fw {

class DisplayObject;

class Transform : public rt::Object {
public:
    explicit Transform(const std::shared_ptr<DisplayObject>& owner) : owner_(owner) {}

    MatrixPtr get_matrix() const;
    MatrixPtr set_matrix(const MatrixPtr& m);
    MatrixPtr get_concatenatedMatrix() const;

private:
    std::weak_ptr<DisplayObject> owner_;
};

}  // namespace fw
