#pragma once
// The root of the display tree: the window's drawing area. Objects under it
// are "on stage" and receive "addedToStage" / "removedFromStage".

#include "framework/display/DisplayObjectContainer.h"

#include <cstdint>
#include <string>

namespace fw {

class Stage;
class RenderContext;
class Window;
using StagePtr = std::shared_ptr<Stage>;

class Stage : public DisplayObjectContainer {
public:
    explicit Stage(int width = 0, int height = 0, std::uint32_t color = 0x000000);

    int get_stageWidth() const { return stageWidth_; }
    int get_stageHeight() const { return stageHeight_; }
    // Sets the size and sends "resize" when it changed.
    void resize(int width, int height);
    std::uint32_t get_color() const { return color_; }
    std::uint32_t set_color(std::uint32_t c) { return color_ = c & 0xFFFFFF; }
    double get_frameRate() const { return frameRate_; }
    double set_frameRate(double v) { return frameRate_ = v; }
    std::string get_scaleMode() const { return scaleMode_; }
    std::string set_scaleMode(const std::string& v) { return scaleMode_ = v; }
    std::string get_align() const { return align_; }
    std::string set_align(const std::string& v) { return align_ = v; }
    std::string get_quality() const { return quality_; }
    std::string set_quality(const std::string& v) { return quality_ = v; }
    std::string get_displayState() const { return displayState_; }
    // With a window: anything but "normal" puts it in full screen, "normal"
    // back in a window, and the stage takes the new size at once (its
    // "resize" follows when the platform reports the size).
    std::string set_displayState(const std::string& v);
    // Sets the size without an event.
    void setSize(int width, int height) {
        stageWidth_ = width;
        stageHeight_ = height;
    }
    // The window the stage covers (observed; cleared when the window closes).
    Window* get_window() const { return window_; }
    void setWindow(Window* window) { window_ = window; }
    // The GL context of the window's renderer; null without a window or GL.
    std::shared_ptr<RenderContext> get_context() const;
    // The size of the window's display, 0 without a window.
    int get_fullScreenWidth() const;
    int get_fullScreenHeight() const;
    // Pointer position in stage pixels, kept by the input layer.
    double get_mouseX() const { return mouseX_; }
    double get_mouseY() const { return mouseY_; }
    void setMousePosition(double x, double y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    DisplayObjectPtr get_focus() const { return focus_.lock(); }
    DisplayObjectPtr set_focus(const DisplayObjectPtr& f) {
        focus_ = f;
        return f;
    }

    // The stage is never moved, scaled or hidden as a whole.
    double set_width(double v) override { return v; }
    double set_height(double v) override { return v; }

private:
    int stageWidth_, stageHeight_;
    std::uint32_t color_;
    double frameRate_ = 60;
    std::string scaleMode_ = "noScale";
    std::string align_ = "";
    std::string quality_ = "high";
    std::string displayState_ = "normal";
    double mouseX_ = 0, mouseY_ = 0;
    std::weak_ptr<DisplayObject> focus_;
    Window* window_ = nullptr;
};

}  // namespace fw
