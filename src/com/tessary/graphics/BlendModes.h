#pragma once
// Blend-mode names as the content data writes them, to the display list's
// blend-mode codes.

#include "runtime/Dynamic.h"

#include <string>

namespace com::tessary::graphics {

class BlendModes {
public:
    BlendModes() = delete;

    // Name -> code; 7 (the layer mode) and 13 have no name.
    static rt::MapPtr stringBlendMap;

    // The code of the name, or null for a name the table lacks (the match
    // is case-sensitive): a layer then keeps normal blending.
    static rt::Dynamic get(const std::string& name);
};

}  // namespace com::tessary::graphics
