/*
 * Stores a render callback and runs it with the target rectangle. A callback that is a method of
 * this view is kept as bare method info, since a bound method held here would own the view and
 * keep it alive forever. At most one of the two forms is set at a time.
 */
#include "framework/display/OpenGLView.h"

#include "runtime/BoundMethod.h"
#include "runtime/ClassBuilder.h"

namespace fw {

rt::FunctionPtr OpenGLView::get_render() const {
    if (selfMethod_) {
        // The bound method is made afresh for each caller, who then shares ownership of the view.
        auto me = const_cast<OpenGLView*>(this)->weak_from_this().lock();
        if (me) return std::make_shared<rt::BoundMethod>(me, selfMethod_);
    }
    return render_;
}

rt::FunctionPtr OpenGLView::set_render(const rt::FunctionPtr& fn) {
    render_.reset();
    selfMethod_ = nullptr;
    auto* bm = dynamic_cast<const rt::BoundMethod*>(fn.get());
    if (bm && bm->target().get() == this) {
        selfMethod_ = bm->method();
    } else {
        render_ = fn;
    }
    return fn;
}

void OpenGLView::renderView(const RectanglePtr& rect) {
    std::vector<rt::Dynamic> args{rt::Dynamic(rect)};
    if (selfMethod_) {
        // Padded to the method's arity but never below the rectangle: arity 3 gives the rectangle
        // and two default values.
        args.resize(std::max<std::size_t>(1, static_cast<std::size_t>(selfMethod_->arity)));
        selfMethod_->invoke(this, args);
    } else if (render_) {
        render_->call(args);
    }
}

static const bool registered = rt::ClassBuilder<OpenGLView>("openfl.display.OpenGLView", "openfl.display.DisplayObject")
                                   .method<&OpenGLView::get_render>("get_render")
                                   .method<&OpenGLView::set_render>("set_render")
                                   .method<&OpenGLView::renderView>("renderView")
                                   .done();

}  // namespace fw
