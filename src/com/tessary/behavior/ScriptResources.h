#pragma once
// The scripts' fonts and atlas requests: a font resource by ID, atlases to
// load or unload at the next scene load, and whether one is loaded now.
// Script's statics of the same names forward here.

#include <memory>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::models {
class Font;
}

namespace com::tessary::behavior {

class Script;

class ScriptResources {
public:
    ScriptResources() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // Null when the ID names no resource or one that is no font.
    static std::shared_ptr<models::Font> getFont(int fontID);

    // Without a running engine these do nothing.
    static void loadAtlas(int atlasID);
    static void unloadAtlas(int atlasID);
    // False for an atlas the game does not have.
    static bool atlasIsLoaded(int atlasID);
};

}  // namespace com::tessary::behavior
