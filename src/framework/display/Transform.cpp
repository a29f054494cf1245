/*
 * Reads and writes the matrix of a display object that it does not keep alive. Once the owner is
 * gone, reads give a default Matrix and writes do nothing.
 */
#include "framework/display/Transform.h"

#include "framework/display/DisplayObject.h"
#include "runtime/ClassBuilder.h"

namespace fw {

MatrixPtr Transform::get_matrix() const {
    auto o = owner_.lock();
    return o ? std::make_shared<Matrix>(o->localMatrix()) : std::make_shared<Matrix>();
}

// A null matrix leaves the owner unchanged. The result is read back from the owner as a new copy,
// so editing it has no effect until it is set again.
MatrixPtr Transform::set_matrix(const MatrixPtr& m) {
    auto o = owner_.lock();
    if (o && m) o->setLocalMatrix(*m);
    return get_matrix();
}

MatrixPtr Transform::get_concatenatedMatrix() const {
    auto o = owner_.lock();
    return o ? std::make_shared<Matrix>(o->concatenatedMatrix()) : std::make_shared<Matrix>();
}

static const bool registered = rt::ClassBuilder<Transform>("openfl.geom.Transform")
                                   .noConstructor()
                                   .method<&Transform::get_matrix>("get_matrix")
                                   .method<&Transform::set_matrix>("set_matrix")
                                   .method<&Transform::get_concatenatedMatrix>("get_concatenatedMatrix")
                                   .done();

}  // namespace fw
