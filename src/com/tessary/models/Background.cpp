/*
 * Makes the background interface callable by name: each adapter casts the runtime object to
 * Background and forwards to the virtual method.
 */
#include "com/tessary/models/Background.h"

#include "framework/display/Graphics.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

namespace {

// By name the interface's calls reach whichever background the object is.
rt::Dynamic callUpdate(rt::Object* self, std::vector<rt::Dynamic>&) {
    // Background does not derive from rt::Object, so this is a cross-cast, which needs
    // dynamic_cast; an object that is no background gives null and the call does nothing.
    if (auto* background = dynamic_cast<Background*>(self)) background->update();
    return {};
}

rt::Dynamic callDraw(rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto* background = dynamic_cast<Background*>(self);
    // Checked before the arguments are indexed; a shorter list draws nothing.
    if (!background || args.size() < 5) return {};
    auto graphics = args[0].as<fw::Graphics>();
    background->draw(graphics.get(), args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    return {};
}

const bool registered = rt::ClassBuilder<Background>("com.tessary.models.Background")
                            .noConstructor()
                            .methodAdapter("update", 0, &callUpdate)
                            .methodAdapter("draw", 5, &callDraw)
                            .done();
}  // namespace

}  // namespace com::tessary::models
