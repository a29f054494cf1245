#pragma once
// A mask cut from an image. Pixel-exact tests are not available on this
// platform, so its tests record the positions they would compare and report
// no overlap.

#include "com/tessary/models/collision/Hitbox.h"
#include "runtime/Dynamic.h"

#include <memory>

namespace fw {
class BitmapData;
}

namespace rt {
struct EmptyInstance;
}

namespace com::tessary::models::collision {

class Pixelmask : public Hitbox {
public:
    static constexpr const char* CLASS_NAME = "com.tessary.models.collision.Pixelmask";

    // Throws "Invalid Pixelmask source image." when source is not an image.
    explicit Pixelmask(const rt::Dynamic& source, int x = 0, int y = 0);
    // Made by name before its fields are written: no image.
    explicit Pixelmask(rt::EmptyInstance);

    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    bool collidePixelmask(Pixelmask& other);

    const std::shared_ptr<fw::BitmapData>& get_data() const { return _data; }
    // Takes the image's size and refreshes the bounds.
    std::shared_ptr<fw::BitmapData> set_data(const std::shared_ptr<fw::BitmapData>& value);

    int threshold = 1;
    std::shared_ptr<fw::BitmapData> _data;
    // The shared scratch objects, overwritten by every test.
    fw::RectanglePtr _rect;
    fw::PointPtr _point;
    fw::PointPtr _point2;

private:
    void setUp();
    // Puts this mask's scene position into _point.
    void placeSelf();
};

using PixelmaskPtr = std::shared_ptr<Pixelmask>;

}  // namespace com::tessary::models::collision
