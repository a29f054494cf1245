#pragma once
// The loading screen shown while the preload assets load: a dark window-
// filling background, the optional picture "config/preloader-bg.png" and a
// bar in the middle of the window, 120 by 8 game pixels on screen at any
// scale, that fills from left to right as bytes arrive.
//
// It is made after the screen scaling is decided and reads the window size
// from the root sprite class "Universal" by name.

#include "framework/display/Sprite.h"

namespace fw {
class Event;
class ProgressEvent;
}  // namespace fw

namespace scripts {

class TessaryPreloader final : public fw::Sprite {
public:
    static constexpr std::uint32_t BACKGROUND_COLOR = 0x121212;
    static constexpr std::uint32_t FRAME_COLOR = 0x444444;
    static constexpr std::uint32_t BAR_COLOR = 0x888888;

    TessaryPreloader();

    void onUpdate(double bytesLoaded, double bytesTotal);
    void onLoaded() {}
    void onEnterFrame() { started = true; }
    void onInit() {}
    double getWidth() const;
    double getHeight() const;
    int getBackgroundColor() const { return 0x336699; }

    fw::SpritePtr barBorder;
    fw::SpritePtr bar;
    fw::SpritePtr barBackground;
    fw::SpritePtr background;
    // Window pixels.
    int barWidth = 0;
    int barHeight = 0;
    bool started = false;

private:
    // Lets a late picture know whether this screen is still there.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace scripts
