#pragma once
// One layout of autotile source images: which corner set each of the 256
// neighbour patterns shows.

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models::scene {

class Corners;

class AutotileFormat : public rt::Object {
public:
    AutotileFormat() = default;
    // corners: by neighbour pattern; patterns that share a picture share one
    // Corners object. Only the first 256 entries count; a missing or null
    // entry is an error, as every variant needs a picture.
    AutotileFormat(std::string name, int id, int tilesAcross, int tilesDown,
                   const std::vector<std::shared_ptr<Corners>>& corners);

    static constexpr int PATTERNS = 256;

    int autotileArrayLength = 0;
    int defaultAnimationIndex = 0;
    std::string name;
    int id = 0;
    int tilesAcross = 0;
    int tilesDown = 0;
    // Neighbour pattern -> animation index.
    std::vector<int> animIndex;
    // Animation index -> corner set.
    std::vector<std::shared_ptr<Corners>> animCorners;
};

using AutotileFormatPtr = std::shared_ptr<AutotileFormat>;

}  // namespace com::tessary::models::scene
