/*
 * Holds the identity of a content item and answers whether its atlas is active, asking the game
 * model each time, so nothing is cached.
 */
#include "com/tessary/models/Resource.h"

#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/GameModel.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

// name is declared before sID and so is filled first. sID must read this->name, because the
// parameter has been moved from. ID 7 and name "hero" give "7,hero".
Resource::Resource(int ID, std::string name, int atlasID)
    : ID(ID), atlasID(atlasID), name(std::move(name)), sID(std::to_string(ID) + "," + this->name) {}

bool Resource::isAtlasActive() const {
    auto atlas = GameModel::get()->getAtlas(atlasID);
    return atlas && atlas->active;
}

// Unloads first, so an override of loadGraphics starts from released graphics.
void Resource::reloadGraphics(int) {
    unloadGraphics();
    loadGraphics();
}

namespace {
const bool registered = rt::ClassBuilder<Resource>("com.tessary.models.Resource")
                            .constructor<int, std::string, int>()
                            .field<&Resource::ID>("ID")
                            .field<&Resource::atlasID>("atlasID")
                            .field<&Resource::name>("name")
                            .field<&Resource::sID>("sID")
                            .method<&Resource::loadGraphics>("loadGraphics")
                            .method<&Resource::unloadGraphics>("unloadGraphics")
                            .method<&Resource::reloadGraphics>("reloadGraphics")
                            .method<&Resource::isAtlasActive>("isAtlasActive")
                            .done();
}

}  // namespace com::tessary::models
