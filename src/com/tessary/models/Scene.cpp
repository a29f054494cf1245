#include "com/tessary/models/Scene.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

namespace com::tessary::models {

Scene::Scene(int ID, std::string name) : name(std::move(name)) { this->ID = ID; }

namespace {
const bool registered = rt::ClassBuilder<Scene>("com.tessary.models.Scene")
                            .constructor<int, std::string>()
                            .field<&Scene::ID>("ID")
                            .field<&Scene::name>("name")
                            .field<&Scene::sceneWidth>("sceneWidth")
                            .field<&Scene::sceneHeight>("sceneHeight")
                            .field<&Scene::tileWidth>("tileWidth")
                            .field<&Scene::tileHeight>("tileHeight")
                            .field<&Scene::gravityX>("gravityX")
                            .field<&Scene::gravityY>("gravityY")
                            .field<&Scene::eventID>("eventID")
                            .field<&Scene::colorBackground>("colorBackground")
                            .field<&Scene::layers>("layers")
                            .field<&Scene::actors>("actors")
                            .field<&Scene::behaviorValues>("behaviorValues")
                            .field<&Scene::retainsAtlases>("retainsAtlases")
                            .field<&Scene::wireframes>("wireframes")
                            .field<&Scene::joints>("joints")
                            .field<&Scene::regions>("regions")
                            .field<&Scene::terrainRegions>("terrainRegions")
                            .field<&Scene::currW>("currW")
                            .field<&Scene::currH>("currH")
                            .method<&Scene::getID>("getID")
                            .staticField<&Scene::MAX_VERTICES>("MAX_VERTICES")
                            .done();
}

}  // namespace com::tessary::models
