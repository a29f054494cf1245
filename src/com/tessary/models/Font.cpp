#include "com/tessary/models/Font.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

Font::Font(int ID, int atlasID, std::string name, bool isDefault)
    : Resource(ID, std::move(name), atlasID), isDefault(isDefault) {
    if (isAtlasActive()) loadGraphics();
}

namespace {
const bool registered = rt::ClassBuilder<Font>("com.tessary.models.Font", "com.tessary.models.Resource")
                            .field<&Font::fontScale>("fontScale")
                            .field<&Font::letterSpacing>("letterSpacing")
                            .field<&Font::isDefault>("isDefault")
                            .field<&Font::graphicsLoaded>("graphicsLoaded")
                            .done();
}

}  // namespace com::tessary::models
