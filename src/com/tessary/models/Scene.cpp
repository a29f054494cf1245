/*
 * Gives the runtime access to a scene's fields by name. Plain fields are bound directly, while the
 * typed layer table and vectors pass through get and set adapters. A getter builds a new
 * container, so a change to that container reaches the scene only when it is assigned back. A
 * setter replaces the old content, skips or converts entries, and returns what a fresh read gives.
 */
#include "com/tessary/models/Scene.h"

#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/models/physics/ShapeValues.h"
#include "com/tessary/models/scene/Tile.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

namespace com::tessary::models {

// ID belongs to the base class, so it is assigned in the body and not in the initialiser list.
Scene::Scene(int ID, std::string name) : name(std::move(name)) { this->ID = ID; }

namespace {

// By name the layer table is an integer-keyed map (the first of equal IDs);
// a write takes the layers of a map.
rt::Dynamic getLayers(rt::Object& self) {
    // A scene that is not loaded has no table and gives null, not an empty map.
    auto& scene = static_cast<Scene&>(self);
    if (!scene.layers) return {};
    auto map = rt::Map::make(rt::Map::KeyKind::Int);
    for (int id : scene.layers->keys())
        if (!map->exists(id)) map->set(id, std::dynamic_pointer_cast<rt::Object>(scene.layers->get(id)));
    return map;
}
rt::Dynamic setLayers(rt::Object& self, const rt::Dynamic& value) {
    auto& scene = static_cast<Scene&>(self);
    // A value that is not a map, null included, leaves the scene without a table. Entries that are
    // not scene layers are skipped.
    scene.layers = nullptr;
    if (auto map = value.as<rt::Map>()) {
        scene.layers = std::make_shared<engine::SceneModel::LayerTable>(16);
        for (const auto& key : map->keys())
            if (auto layer = std::dynamic_pointer_cast<engine::SceneLayer>(map->get(key).as<rt::Object>()))
                scene.layers->set(key.toInt(), layer);
    }
    return getLayers(self);
}

rt::Dynamic getAtlases(rt::Object& self) {
    auto list = rt::Array::make();
    for (int id : static_cast<Scene&>(self).atlases) list->push(id);
    return list;
}
rt::Dynamic setAtlases(rt::Object& self, const rt::Dynamic& value) {
    auto& atlases = static_cast<Scene&>(self).atlases;
    // The old list is dropped even if the value is not an array. Order and duplicates of the new
    // one are kept.
    atlases.clear();
    if (auto list = value.as<rt::Array>())
        for (const auto& id : list->items()) atlases.push_back(id.toInt());
    return getAtlases(self);
}

rt::Dynamic getAnimatedTiles(rt::Object& self) {
    auto list = rt::Array::make();
    for (const auto& tile : static_cast<Scene&>(self).animatedTiles) list->push(rt::Dynamic(tile));
    return list;
}
rt::Dynamic setAnimatedTiles(rt::Object& self, const rt::Dynamic& value) {
    auto& tiles = static_cast<Scene&>(self).animatedTiles;
    // Items that are not tiles are left out, so the list returned may be shorter than the one
    // assigned.
    tiles.clear();
    if (auto list = value.as<rt::Array>())
        for (const auto& item : list->items())
            if (auto tile = item.as<scene::Tile>()) tiles.push_back(tile);
    return getAnimatedTiles(self);
}

// The fields bound through adapters are those whose C++ type is not a runtime container. shapeList
// shares its adapters with other classes through a template on the member.
const bool registered =
    rt::ClassBuilder<Scene>("com.tessary.models.Scene")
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
        .fieldAdapter("layers", rt::FieldType::Object, &getLayers, &setLayers)
        .field<&Scene::actors>("actors")
        .field<&Scene::behaviorValues>("behaviorValues")
        .fieldAdapter("atlases", rt::FieldType::Object, &getAtlases, &setAtlases)
        .field<&Scene::retainsAtlases>("retainsAtlases")
        .field<&Scene::wireframes>("wireframes")
        .field<&Scene::joints>("joints")
        .field<&Scene::regions>("regions")
        .field<&Scene::terrainRegions>("terrainRegions")
        .fieldAdapter("animatedTiles", rt::FieldType::Object, &getAnimatedTiles, &setAnimatedTiles)
        .fieldAdapter("shapeList", rt::FieldType::Object, &physics::getShapeList<Scene, &Scene::shapeList>,
                      &physics::setShapeList<Scene, &Scene::shapeList>)
        .field<&Scene::currW>("currW")
        .field<&Scene::currH>("currH")
        .method<&Scene::getID>("getID")
        .method<&Scene::load>("load")
        .method<&Scene::unload>("unload")
        .staticField<&Scene::MAX_VERTICES>("MAX_VERTICES")
        .done();

}  // namespace

}  // namespace com::tessary::models
