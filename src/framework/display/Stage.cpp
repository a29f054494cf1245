/*
 * Holds the root's size, colour and display state and passes window matters on to the window, when
 * one is attached. Size changes arrive through resize(), which tells listeners, while a new
 * display state goes to the window first and the resulting drawable size is then taken over.
 * Without a window the stage still works, with zero screen sizes and no render context.
 */
#include "framework/display/Stage.h"

#include "framework/app/Window.h"
#include "framework/gl/RenderContext.h"
#include "framework/events/Event.h"
#include "runtime/ClassBuilder.h"

namespace fw {

// Only the low 24 bits of the colour are kept.
Stage::Stage(int width, int height, std::uint32_t color) : stageWidth_(width), stageHeight_(height), color_(color & 0xFFFFFF) {}

void Stage::resize(int width, int height) {
    // An unchanged size raises no event, so repeated reports of the same size are harmless to
    // listeners.
    if (width == stageWidth_ && height == stageHeight_) return;
    stageWidth_ = width;
    stageHeight_ = height;
    // Sent after both fields are stored, so a listener reading the stage sees the new size.
    dispatchEvent(std::make_shared<Event>(Event::RESIZE));
}

std::string Stage::set_displayState(const std::string& v) {
    displayState_ = v;
    if (window_) {
        // Any text but "normal" means fullscreen, an empty one included.
        window_->setFullscreen(v != "normal");
        // The drawable size is asked for only after the switch, since changing mode can change it.
        setSize(window_->drawableWidth(), window_->drawableHeight());
    }
    // Without a window the state is just remembered; nothing is switched.
    return displayState_;
}

int Stage::get_fullScreenWidth() const {
    // The size of the display, not of the window; 0 when there is no window to ask.
    return window_ ? window_->displayWidth() : 0;
}

int Stage::get_fullScreenHeight() const {
    return window_ ? window_->displayHeight() : 0;
}

std::shared_ptr<RenderContext> Stage::get_context() const {
    // Null without a window, so callers must check before drawing.
    return window_ ? window_->get_context() : nullptr;
}

// Registered without a constructor, so this table offers the accessors of an existing stage but no
// way to make one.
static const bool registered = rt::ClassBuilder<Stage>("openfl.display.Stage", "openfl.display.DisplayObjectContainer")
                                   .noConstructor()
                                   .method<&Stage::get_stageWidth>("get_stageWidth")
                                   .method<&Stage::get_stageHeight>("get_stageHeight")
                                   .method<&Stage::get_color>("get_color")
                                   .method<&Stage::set_color>("set_color")
                                   .method<&Stage::get_frameRate>("get_frameRate")
                                   .method<&Stage::set_frameRate>("set_frameRate")
                                   .method<&Stage::get_scaleMode>("get_scaleMode")
                                   .method<&Stage::set_scaleMode>("set_scaleMode")
                                   .method<&Stage::get_align>("get_align")
                                   .method<&Stage::set_align>("set_align")
                                   .method<&Stage::get_quality>("get_quality")
                                   .method<&Stage::set_quality>("set_quality")
                                   .method<&Stage::get_displayState>("get_displayState")
                                   .method<&Stage::set_displayState>("set_displayState")
                                   .method<&Stage::get_mouseX>("get_mouseX")
                                   .method<&Stage::get_mouseY>("get_mouseY")
                                   .method<&Stage::get_fullScreenWidth>("get_fullScreenWidth")
                                   .method<&Stage::get_fullScreenHeight>("get_fullScreenHeight")
                                   .method<&Stage::get_focus>("get_focus")
                                   .method<&Stage::set_focus>("set_focus")
                                   .method<&Stage::get_context>("get_context")
                                   .done();

}  // namespace fw
