#pragma once
// The rules by which an autotile picks its picture from its neighbours:
// each of the 256 neighbour patterns maps to an animation index, and each
// animation index to the corner set its picture is composed from.

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models::scene {

class Corners;

class AutotileFormat : public rt::Object {
public:
    static constexpr int PATTERNS = 256;

    AutotileFormat() = default;
    AutotileFormat(int ID, std::string name);
    // `corners` is indexed by neighbour pattern; patterns sharing a picture
    // share one Corners object. Indices are numbered in order of first use.
    AutotileFormat(std::string name, int ID, int tilesAcross, int tilesDown,
                   const std::vector<std::shared_ptr<Corners>>& corners);

    // The animation index of a pattern; 0 past the table.
    int indexOf(int pattern) const;
    // Every animation index has a corner set to compose its picture from.
    bool isComplete() const;

    int autotileArrayLength = 0;
    int defaultAnimationIndex = 0;
    int ID = 0;
    std::string name;
    // Size of one animation frame of a source image, in tiles.
    int tilesAcross = 0;
    int tilesDown = 0;
    std::vector<int> animIndex;
    std::vector<std::shared_ptr<Corners>> animCorners;
};

using AutotileFormatPtr = std::shared_ptr<AutotileFormat>;

}  // namespace com::tessary::models::scene
