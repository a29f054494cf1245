#pragma once
// The four quarter-tile pieces of an autotile source frame that make one
// tile picture, in half tiles from the frame's top-left.

#include "framework/geom/Point.h"
#include "runtime/Object.h"

namespace com::tessary::models::scene {

class Corners : public rt::Object {
public:
    Corners() = default;
    Corners(fw::Point tl, fw::Point tr, fw::Point bl, fw::Point br) : tl(tl), tr(tr), bl(bl), br(br) {}

    std::string toString() const override;

    fw::Point tl, tr, bl, br;
};

using CornersPtr = std::shared_ptr<Corners>;

}  // namespace com::tessary::models::scene
