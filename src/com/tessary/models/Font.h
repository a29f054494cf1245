#pragma once
// A font resource: its glyphs come from its own files while its atlas is
// loaded.

#include "com/tessary/models/Resource.h"

namespace com::tessary::models {

class Font : public Resource {
public:
    Font() = default;
    // Loads its graphics at once when its atlas is active.
    Font(int ID, int atlasID, std::string name, bool isDefault);

    double fontScale = 1.0;
    int letterSpacing = 0;
    bool isDefault = false;
    bool graphicsLoaded = false;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace com::tessary::models
