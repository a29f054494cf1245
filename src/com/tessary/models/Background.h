#pragma once
// What every drawable background answers.

namespace fw {
class Graphics;
}

namespace com::tessary::models {

class Background {
public:
    virtual ~Background() = default;
    virtual void update() = 0;
    virtual void draw(fw::Graphics* graphics, int x, int y, int w, int h) = 0;
};

}  // namespace com::tessary::models
