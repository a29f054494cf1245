#pragma once
// The scripts' atlas requests: atlases to load or unload at the next scene
// load, and whether one is loaded now. Script's statics of the same names
// forward here.

namespace com::tessary::behavior {

class ScriptResources {
public:
    ScriptResources() = delete;

    // Without a running engine these do nothing.
    static void loadAtlas(int atlasID);
    static void unloadAtlas(int atlasID);
    // False for an atlas the game does not have.
    static bool atlasIsLoaded(int atlasID);
};

}  // namespace com::tessary::behavior
