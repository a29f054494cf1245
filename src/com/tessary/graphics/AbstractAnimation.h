#pragma once
// What an actor drives its shown animation through.

#include "runtime/Object.h"

#include <memory>
#include <vector>

namespace fw {
class BitmapData;
}

namespace com::tessary::graphics {

class AbstractAnimation {
public:
    virtual ~AbstractAnimation() = default;

    // Elapsed milliseconds.
    virtual void update(double elapsed) = 0;
    virtual int getCurrentFrame() const = 0;
    virtual int getNumFrames() const = 0;
    virtual void setFrame(int frame) = 0;
    virtual bool isFinished() const = 0;
    virtual void activate() = 0;
    virtual void reset() = 0;
    // Draws the current frame through the drawing context `g` at (x, y)
    // with the given angle.
    virtual void draw(const rt::ObjectPtr& g, double x, double y, double angle, double alpha) = 0;
    // Milliseconds per frame.
    virtual const std::vector<int>& getFrameDurations() const = 0;
    virtual void setFrameDurations(int time) = 0;
    virtual void setFrameDuration(int frame, int time) = 0;
    virtual std::shared_ptr<fw::BitmapData> getCurrentImage() = 0;
};

}  // namespace com::tessary::graphics
