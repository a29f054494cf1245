#pragma once
// Sprite records to sprites with their animations and the shapes of both
// physics modes.

#include "com/tessary/io/AbstractReader.h"
#include "com/tessary/models/actor/Animation.h"

namespace com::tessary::io::tdx::actortype {
class TdxAnimation;
}
namespace com::tessary::models::actor {
class Sprite;
}

namespace com::tessary::io {

class SpriteReader : public AbstractReader {
public:
    // Frame counts above this (or below 0) are refused: a frame slot is
    // made for each.
    static constexpr int MAX_FRAMES = 1 << 16;
    // Shape coordinates and radii further than this from the frame's corner
    // (pixels) are refused naming the file: masks add them as integers, and
    // Box2D takes them as floats.
    static constexpr double MAX_SHAPE_COORDINATE = 1000000;

    bool accepts(const std::string& typeName) const override;
    models::ResourcePtr read(::tdx::core::TdxObject& view) override;

    std::shared_ptr<models::actor::Animation> readAnimation(tdx::actortype::TdxAnimation& a,
                                                            const std::shared_ptr<models::actor::Sprite>& sprite);
    // Shapes Box2D cannot take get no entry.
    models::actor::Animation::PhysicsShapes readShapes(tdx::actortype::TdxAnimation& a, int fw, int fh);
    models::actor::Animation::SimpleShapes readSimpleShapes(tdx::actortype::TdxAnimation& a, double fw, double fh);
};

}  // namespace com::tessary::io
