#pragma once
// A font resource: its glyphs come from its own files while its atlas is
// loaded; unloaded, it draws with the shared default font.

#include "com/tessary/models/Resource.h"

namespace pugi {
class xml_document;
}
namespace com::tessary::graphics::fonts {
class BitmapFont;
}

namespace com::tessary::models {

class Font : public Resource {
public:
    using BitmapFontPtr = std::shared_ptr<graphics::fonts::BitmapFont>;

    Font() = default;
    // Loads its graphics at once when its atlas is active.
    Font(int ID, int atlasID, std::string name, bool isDefault);

    // Reads the description and the sheet once per load; a missing or
    // malformed description raises a text error naming the file and leaves
    // the font unloaded.
    void loadGraphics() override;
    // Falls back to the default font's glyphs (null before it was loaded).
    void unloadGraphics() override;
    void reloadGraphics(int part) override;

    // Line height of the glyphs, 0 without glyphs.
    int getHeight() const;
    void setLetterSpacing(int spacing) { letterSpacing = spacing; }
    // An element "font" with a child "info" that carries "lspace".
    bool isBitmapFont(const pugi::xml_document& xml) const;

    static void resetStatics();

    // The glyphs to draw with; null until graphics are first loaded.
    BitmapFontPtr font;
    // Engine::SCALE for the default font, whose files lie outside the scale
    // folders; 1 for a content font and after an unload.
    double fontScale = 1.0;
    int letterSpacing = 0;
    bool isDefault = false;
    bool graphicsLoaded = false;

    // Made by the first load of a default-font resource.
    static BitmapFontPtr defaultFont;

private:
    std::string descriptionPath() const;
    std::string sheetPath() const;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace com::tessary::models
