#pragma once
// The four quarter-tile pieces of an autotile source frame that make one
// tile picture. Points count half tiles from the frame's top-left corner.

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace com::tessary::models::scene {

class Corners : public rt::Object {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };

    Corners() = default;
    Corners(Point tl, Point tr, Point bl, Point br) : tl(tl), tr(tr), bl(bl), br(br) {}

    std::string toString() const override;

    Point tl, tr, bl, br;
};

using CornersPtr = std::shared_ptr<Corners>;

}  // namespace com::tessary::models::scene
