/*
 * Loads a font's glyphs from an XML description and an image sheet, and swaps them for the shared
 * default font on unload. The constructor loads at once if the atlas is active; otherwise the font
 * waits for loadGraphics. The graphicsLoaded flag makes repeated loads and unloads harmless
 * no-ops. Loading a default font also publishes its glyphs in the static defaultFont, which later
 * unloads of other fonts pick up.
 */
#include "com/tessary/models/Font.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "framework/assets/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

#include <pugixml.hpp>

#include <cstring>

namespace com::tessary::models {

using graphics::fonts::BitmapFont;

Font::BitmapFontPtr Font::defaultFont;

namespace {

// Both failures raise an error that names the path, so a returned document has always parsed. It
// is handed over by pointer because a pugixml document cannot be copied.
std::unique_ptr<pugi::xml_document> readDescription(const std::string& path) {
    auto text = fw::Assets::getText(path);
    if (!text) throw rt::ScriptError("Font description not found: " + path);
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = doc->load_buffer(text->data(), text->size());
    if (!parsed) throw rt::ScriptError("Malformed font description " + path + ": " + parsed.description());
    return doc;
}

// Searches depth first, so the font element may sit at any level. A font element without a fitting
// info child does not end the search: its own children and then its siblings are still tried.
bool holdsBitmapFontInfo(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "font") == 0) {
            for (pugi::xml_node info = child.first_child(); info; info = info.next_sibling())
                if (info.type() == pugi::node_element && std::strcmp(info.name(), "info") == 0 && info.attribute("lspace")) return true;
        }
        if (holdsBitmapFontInfo(child)) return true;
    }
    return false;
}

}  // namespace

Font::Font(int ID, int atlasID, std::string name, bool isDefault)
    : Resource(ID, std::move(name), atlasID), isDefault(isDefault) {
    // Inside a constructor the virtual call reaches Font's own loadGraphics, even when a derived
    // class is being built.
    if (isAtlasActive()) loadGraphics();
}

std::string Font::descriptionPath() const {
    return isDefault ? "assets/graphics/default-font.fnt" : "assets/graphics/" + Engine::IMG_BASE + "/font-" + std::to_string(ID) + ".fnt";
}

std::string Font::sheetPath() const {
    return isDefault ? "assets/graphics/default-font.png" : "assets/graphics/" + Engine::IMG_BASE + "/font-" + std::to_string(ID) + ".png";
}

void Font::loadGraphics() {
    if (graphicsLoaded) return;
    auto xml = readDescription(descriptionPath());
    // The default sheet stays in the asset cache; a content font's is a
    // copy of its own, freed with the font.
    auto image = fw::Assets::getBitmapData(sheetPath(), isDefault);
    auto loaded = std::make_shared<BitmapFont>();
    // The document is freed when this method returns, so whatever the glyphs need from it must be
    // taken here.
    loaded->loadAngelCode(image, *xml);
    font = loaded;
    letterSpacing = 0;
    if (isDefault) {
        // Loading a default font again after an unload replaces the shared glyphs; fonts that fell
        // back earlier keep the ones they already hold.
        defaultFont = loaded;
        fontScale = Engine::SCALE;
        defaultFont->isDefault = true;
    } else {
        fontScale = 1.0;
    }
    // Set last, so an error thrown above leaves the font unloaded and a later call tries again.
    graphicsLoaded = true;
}

void Font::unloadGraphics() {
    if (!graphicsLoaded) return;
    // The font's own glyphs are released here unless something else shares them. With no default
    // loaded yet this becomes null, and getHeight then answers 0.
    font = defaultFont;
    fontScale = 1.0;
    letterSpacing = 0;
    graphicsLoaded = false;
}

void Font::reloadGraphics(int part) { Resource::reloadGraphics(part); }

int Font::getHeight() const { return font ? font->getFontHeight() : 0; }

bool Font::isBitmapFont(const pugi::xml_document& xml) const { return holdsBitmapFontInfo(xml); }

// Clears only the shared pointer; fonts that fell back to these glyphs still hold them.
void Font::resetStatics() { defaultFont = nullptr; }

namespace {

// By name the document is its XML text; text that does not parse is no
// bitmap font.
rt::Dynamic isBitmapFontByName(rt::Object* self, std::vector<rt::Dynamic>& args) {
    pugi::xml_document doc;
    if (!args[0].isString() || !doc.load_string(args[0].toString().c_str())) return false;
    return static_cast<Font*>(self)->isBitmapFont(doc);
}

const bool registered = rt::ClassBuilder<Font>("com.tessary.models.Font", "com.tessary.models.Resource")
                            .field<&Font::font>("font")
                            .field<&Font::fontScale>("fontScale")
                            .field<&Font::letterSpacing>("letterSpacing")
                            .field<&Font::isDefault>("isDefault")
                            .field<&Font::graphicsLoaded>("graphicsLoaded")
                            .method<&Font::loadGraphics>("loadGraphics")
                            .method<&Font::unloadGraphics>("unloadGraphics")
                            .method<&Font::reloadGraphics>("reloadGraphics")
                            .method<&Font::getHeight>("getHeight")
                            .method<&Font::setLetterSpacing>("setLetterSpacing")
                            .methodAdapter("isBitmapFont", 1, &isBitmapFontByName)
                            .staticField<&Font::defaultFont>("defaultFont")
                            .staticMethod<&Font::resetStatics>("resetStatics")
                            .done();
}

}  // namespace com::tessary::models
