/*
 * Ties a drawing to the display object that shows it: the drawing reports its changes to the shape
 * and supplies its bounds.
 */
#include "framework/display/Shape.h"

#include "runtime/ClassBuilder.h"

namespace fw {

Shape::Shape() : graphics_(std::make_shared<Graphics>()) { graphics_->setOwner(this); }

// Others may still hold the drawing, so its raw owner pointer must be cleared.
Shape::~Shape() { graphics_->setOwner(nullptr); }

void Shape::localBounds(Bounds& out, bool withStrokes) { graphics_->bounds(out, withStrokes); }

static const bool registered = rt::ClassBuilder<Shape>("openfl.display.Shape", "openfl.display.DisplayObject")
                                   .method<&Shape::get_graphics>("get_graphics")
                                   .done();

}  // namespace fw
