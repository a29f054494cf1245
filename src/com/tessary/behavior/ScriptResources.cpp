/*
 * Looks up fonts and atlases by ID and notes requests to load or unload atlases. A request only
 * adds an entry to one of the engine's two maps, while atlasIsLoaded reads the atlas's active flag
 * in the game model, so asking for an atlas does not by itself change that answer.
 */
#include "com/tessary/behavior/ScriptResources.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/Font.h"
#include "com/tessary/models/GameModel.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

namespace com::tessary::behavior {

std::shared_ptr<models::Font> ScriptResources::getFont(int fontID) {
    return std::dynamic_pointer_cast<models::Font>(Data::get()->resource(fontID));
}

void ScriptResources::loadAtlas(int atlasID) {
    // The ID is both key and value, so repeated requests for one atlas leave one entry.
    if (Engine::engine && Engine::engine->atlasesToLoad) Engine::engine->atlasesToLoad->set(atlasID, atlasID);
}

void ScriptResources::unloadAtlas(int atlasID) {
    if (Engine::engine && Engine::engine->atlasesToUnload) Engine::engine->atlasesToUnload->set(atlasID, atlasID);
}

bool ScriptResources::atlasIsLoaded(int atlasID) {
    auto model = models::GameModel::get();
    auto atlas = model ? model->getAtlas(atlasID) : nullptr;
    return atlas && atlas->active;
}

void ScriptResources::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptResources::getFont>("getFont")
        .staticMethod<&ScriptResources::loadAtlas>("loadAtlas")
        .staticMethod<&ScriptResources::unloadAtlas>("unloadAtlas")
        .staticMethod<&ScriptResources::atlasIsLoaded>("atlasIsLoaded");
}

}  // namespace com::tessary::behavior
