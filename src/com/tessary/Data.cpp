/*
 * Serves game content out of four binary data files, building engine models from their records on
 * demand. A first pass over the behaviour and resource lists notes only where each record lies; a
 * later lookup goes through a lazy map to a loader, which finds the noted address, reads the
 * record and hands resources to the reader that accepts their type name. Loaded resources are
 * entered under both ID and name, so either lookup finds the same model. The files must be open
 * and the readers listed before a lookup can succeed, which get() ensures by running loadAll on
 * the new instance.
 */
#include "com/tessary/Data.h"

#include "com/tessary/io/AbstractReader.h"
#include "com/tessary/io/ActorTypeReader.h"
#include "com/tessary/io/BackgroundReader.h"
#include "com/tessary/io/BehaviorReader.h"
#include "com/tessary/io/FontReader.h"
#include "com/tessary/io/SoundReader.h"
#include "com/tessary/io/SpriteReader.h"
#include "com/tessary/io/TilesetReader.h"
#include "com/tessary/io/tdx/TdxResource.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/io/tdx/actortype/TdxSprite.h"
#include "com/tessary/io/tdx/snippet/TdxSnippetDef.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/behavior/Behavior.h"
#include "framework/app/ProcessStop.h"
#include "framework/assets/Assets.h"
#include "framework/utils/ByteArray.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/TypeCast.h"
#include "tdx/io/ByteBuffer.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxList.h"
#include "tdx/io/TdxReader.h"

#include <filesystem>

namespace com::tessary {

using io::tdx::TdxResource;
using io::tdx::Typedefs;
using io::tdx::actortype::TdxActorType;
using io::tdx::actortype::TdxSprite;
using io::tdx::snippet::TdxSnippetDef;
using models::Resource;

namespace {
constexpr const char* kClass = "com.tessary.Data";
constexpr const char* kGame = "assets/data/game.tdx";
constexpr const char* kScenes = "assets/data/scenes.tdx";
constexpr const char* kResources = "assets/data/resources.tdx";
constexpr const char* kBehaviors = "assets/data/behaviors.tdx";
}  // namespace

std::shared_ptr<Data> Data::instance;
Data::ByteSource Data::byteSource;

// A set byteSource takes over completely: when it answers null there is no second try in the asset
// library.
std::shared_ptr<const ::tdx::io::ByteBuffer> Data::bytesOf(const std::string& path) {
    if (byteSource) return byteSource(path);
    auto bytes = fw::Assets::getBytes(path);
    if (!bytes) return nullptr;
    // A fresh array per call: its bytes move over instead of being copied.
    return ::tdx::io::ByteBuffer::make(std::move(bytes->bytes()), path);
}

// Only the last part of a path counts: with folder "mods", "assets/data/game.tdx" is read from
// "mods/game.tdx". It affects reads made afterwards, so it has to be called before the first
// get(); a registry already loaded keeps its data.
void Data::useFolder(const std::string& folder) {
    byteSource = [folder](const std::string& path) -> std::shared_ptr<const ::tdx::io::ByteBuffer> {
        auto file = std::filesystem::path(folder) / std::filesystem::path(path).filename();
        // Missing gives none; there but unreadable raises with the reason.
        std::error_code ec;
        // With the error code passed in, a failing check does not throw; it yields false and so
        // counts as missing.
        if (!std::filesystem::exists(file, ec)) return nullptr;
        return ::tdx::io::ByteBuffer::fromFile(file.string());
    };
}

// Tests only that the game file has bytes and drops them; loadAll fetches them again through
// readFile. Loading cannot move in here, because loadAll calls shared_from_this, which needs a
// shared_ptr to own the object already.
Data::Data() {
    if (!bytesOf(kGame)) throw rt::ScriptError("Data - Could not load game. Check your logs for a possible cause.");
}

Data::~Data() = default;

std::shared_ptr<Data> Data::get() {
    if (!instance) {
        // Set before loadAll runs, so a nested get() during loading returns this same object
        // instead of starting a second load.
        instance = std::make_shared<Data>();
        instance->loadAll();
    }
    return instance;
}

// Lets go of the registry, so the next get() builds and loads a new one. Holders of the old
// pointer keep the old object alive, and byteSource stays as set.
void Data::resetStatics() { instance = nullptr; }

std::shared_ptr<::tdx::io::TdxReader> Data::readFile(const std::string& path, bool initStringList) {
    auto reader = std::make_shared<::tdx::io::TdxReader>(Typedefs::get(), false, initStringList);
    auto bytes = bytesOf(path);
    if (!bytes) throw rt::ScriptError("Data - Could not load " + path + ".");
    reader->readData(bytes);
    return reader;
}

// The order matters: both scans walk readers opened at the top. The scans record addresses and
// build no models.
void Data::loadAll() {
    gameTdx = readFile(kGame, true);
    sceneListTdx = readFile(kScenes, true);
    resourceListTdx = readFile(kResources, false);
    behaviorListTdx = readFile(kBehaviors, false);
    // The loaders hold the registry weakly: it owns the maps.
    std::weak_ptr<Data> self = std::static_pointer_cast<Data>(shared_from_this());
    // The closure receives the missing key as a[0]. Once the registry is gone the lock fails and
    // the lookup gives an empty value.
    behaviors = std::make_shared<utils::LazyMap>(rt::Map::make(rt::Map::KeyKind::Int),
                       rt::makeClosure("loadBehaviorFromTdx", 1, [self](std::vector<rt::Dynamic>& a) {
                           auto d = self.lock();
                           return d ? d->loadBehaviorFromTdx(a[0].toInt()) : rt::Dynamic();
                       }));
    resources = std::make_shared<utils::LazyMap>(rt::Map::make(rt::Map::KeyKind::Int),
                       rt::makeClosure("loadResourceFromTdx", 1, [self](std::vector<rt::Dynamic>& a) {
                           auto d = self.lock();
                           return d ? d->loadResourceFromTdx(a[0].toInt()) : rt::Dynamic();
                       }));
    // Keyed by the names scanResourceTdx builds, so a sprite is asked for with its "Sprite_"
    // prefix.
    resourceMap = std::make_shared<utils::LazyMap>(rt::Map::make(rt::Map::KeyKind::String),
                         rt::makeClosure("loadResourceFromTdxByName", 1, [self](std::vector<rt::Dynamic>& a) {
                             auto d = self.lock();
                             return d ? d->loadResourceFromTdxByName(a[0].toString()) : rt::Dynamic();
                         }));
    loadReaders();
    scanBehaviorTdx();
    scanResourceTdx();
}

// readResource asks these in list order and takes the first that accepts. Clearing first keeps a
// repeated call from listing them twice.
void Data::loadReaders() {
    readers.clear();
    readers.push_back(std::make_unique<io::BackgroundReader>());
    readers.push_back(std::make_unique<io::SoundReader>());
    readers.push_back(std::make_unique<io::TilesetReader>());
    readers.push_back(std::make_unique<io::ActorTypeReader>());
    readers.push_back(std::make_unique<io::SpriteReader>());
    readers.push_back(std::make_unique<io::FontReader>());
}

// Behaviour records lie one after another in the list itself, so an element's address is the
// record's address. With elements of 16 bytes starting at 100, the records are noted at 100, 116
// and 132.
void Data::scanBehaviorTdx() {
    behaviorLookup.clear();
    behaviorReader = std::make_shared<TdxSnippetDef>(behaviorListTdx);
    auto list = behaviorListTdx->getRoot().as<::tdx::io::TdxList>();
    if (!list) return;
    // Types are compared by identity. The check comes before the walk because behaviorReader would
    // read any bytes at the given address as a snippet definition.
    if (list->type != TdxSnippetDef::TDX_SNIPPET_DEF.get())
        throw rt::ScriptError(std::string("Data - ") + kBehaviors + " does not hold a list of behaviours.");
    for (int i = 0, n = list->length(); i < n; ++i) {
        std::int32_t a = list->elementAddress;
        // One view object is moved from record to record; loadBehaviorFromTdx later moves the same
        // one.
        behaviorReader->setAddress(a);
        behaviorLookup[behaviorReader->getId()] = a;
        list->elementAddress += list->elementSize;
    }
}

// Indexes a list of mixed types, where each element holds a typecode followed by the address of
// its record. Should an ID or name occur twice, the later element wins.
void Data::scanResourceTdx() {
    resourceLookup.clear();
    resourceNameLookup.clear();
    auto list = resourceListTdx->getRoot().as<::tdx::io::TdxDynamicList>();
    // Created ahead of the early return, so the pool exists even when the root is not such a list.
    resourceReaderPool = ::tdx::io::TdxDynamicHelper::createObjectPool();
    if (!list) return;
    TdxResource v(resourceListTdx);
    // Byte offset from an element's start to its record address: for an element at 200 the
    // typecode is read at 200 and the address at 204.
    constexpr std::int32_t P = 4;
    for (int i = 0, n = list->length(); i < n; ++i) {
        std::int32_t a = list->elementAddress;
        // Advanced before the type test, so an element skipped by continue is still stepped over.
        list->elementAddress += list->elementSize;
        auto* type = resourceListTdx->readTypecode(a);
        // Only resource records carry the fields read here.
        auto* composed = dynamic_cast<::tdx::core::ComposedType*>(type);
        bool isResource = false;
        // Climbs the parent chain, so types derived from the resource type count too. A type that
        // is not composed leaves the pointer null and the loop does not run.
        for (auto* t = composed; t; t = t->getParent())
            if (t == TdxResource::TDX_RESOURCE.get()) isResource = true;
        if (!isResource) continue;
        v.setAddress(resourceListTdx->readInt(a + P));
        int id = v.getId();
        // Keeps the element's address, not the record's, because loadResourceFromTdx needs the
        // typecode to read it.
        resourceLookup[id] = a;
        // The prefix keeps a sprite apart from another resource of the same name: "Hero" and
        // "Sprite_Hero" are two entries. loadResourceFromTdx must build its keys the same way.
        if (type == TdxSprite::TDX_SPRITE.get())
            resourceNameLookup["Sprite_" + v.getName()] = id;
        else
            resourceNameLookup[v.getName()] = id;
    }
}

// Builds the model for an ID and enters it in both maps itself, so a model first fetched by ID is
// also there by name. An unknown ID is traced and gives an empty value.
rt::Dynamic Data::loadResourceFromTdx(int id) {
    auto it = resourceLookup.find(id);
    if (it == resourceLookup.end()) {
        RT_TRACE(kClass, "Error: resource with id " + std::to_string(id) + " doesn't exist.");
        return {};
    }
    rt::Dynamic v = ::tdx::io::TdxDynamicHelper::readDynamicUsingPool(resourceListTdx, it->second, resourceReaderPool);
    auto view = v.as<::tdx::core::TdxObject>();
    if (!view) return {};
    auto m = readResource(view->getTdxType()->getName(), *view);
    if (m) {
        // Writes to the inner map directly, since callers such as loadAllResourcesOfType do not
        // come through the lazy map.
        resources->map->set(m->ID, m);
        if (std::dynamic_pointer_cast<models::actor::Sprite>(m))
            resourceMap->map->set("Sprite_" + m->name, m);
        else
            resourceMap->map->set(m->name, m);
    }
    return rt::Dynamic(std::static_pointer_cast<rt::Object>(m));
}

rt::Dynamic Data::loadResourceFromTdxByName(const std::string& name) {
    auto it = resourceNameLookup.find(name);
    if (it == resourceNameLookup.end()) {
        RT_TRACE(kClass, "Resource with name " + name + " doesn't exist.");
        return {};
    }
    return loadResourceFromTdx(it->second);
}

// Unlike the resource loader, this one only returns what it built and enters it in no map itself.
rt::Dynamic Data::loadBehaviorFromTdx(int id) {
    auto it = behaviorLookup.find(id);
    if (it == behaviorLookup.end()) {
        RT_TRACE(kClass, "Error: behavior with id " + std::to_string(id) + " doesn't exist.");
        return {};
    }
    behaviorReader->setAddress(it->second);
    return rt::Dynamic(std::static_pointer_cast<rt::Object>(io::BehaviorReader::readBehavior(*behaviorReader)));
}

// Null when no reader accepts the type name; the caller then stores nothing.
std::shared_ptr<Resource> Data::readResource(const std::string& typeName, ::tdx::core::TdxObject& view) {
    for (auto& reader : readers)
        if (reader->accepts(typeName)) return reader->read(view);
    return nullptr;
}

// Matches the exact type only; derived types are passed over. Matching records are built without
// looking whether the maps already hold them.
void Data::loadAllResourcesOfType(const ::tdx::core::TdxType* type) {
    auto list = resourceListTdx->getRoot().as<::tdx::io::TdxDynamicList>();
    if (!list) return;
    TdxResource v(resourceListTdx);
    for (int i = 0, n = list->length(); i < n; ++i) {
        std::int32_t a = list->elementAddress;
        list->elementAddress += list->elementSize;
        if (resourceListTdx->readTypecode(a) != type) continue;
        v.setAddress(resourceListTdx->readInt(a + 4));
        loadResourceFromTdx(v.getId());
    }
}

std::vector<std::shared_ptr<models::actor::ActorType>> Data::getAllActorTypes() {
    // The flag limits the full pass to one per registry; later calls only filter the map. It is
    // also reachable by name, and clearing it makes the next call load again.
    if (!actorTypesLoaded) {
        loadAllResourcesOfType(TdxActorType::TDX_ACTOR_TYPE.get());
        actorTypesLoaded = true;
    }
    std::vector<std::shared_ptr<models::actor::ActorType>> out;
    for (auto& value : resources->map->values())
        if (auto t = value.as<models::actor::ActorType>()) out.push_back(t);
    return out;
}

void Data::loadAtlas(int id) {
    RT_TRACE(kClass, "Load Atlas: " + std::to_string(id));
    auto atlas = models::GameModel::get()->getAtlas(id);
    if (!atlas || atlas->active) return;
    // Together with the guard above, this makes a repeated call do nothing until unloadAtlas
    // clears it. Members not built yet are built by the lookup in the loop.
    atlas->active = true;
    for (int member : atlas->members) {
        fw::ProcessStop::checkpoint();
        if (auto m = resource(member)) m->loadGraphics();
    }
}

void Data::unloadAtlas(int id) {
    RT_TRACE(kClass, "Unload Atlas: " + std::to_string(id));
    auto atlas = models::GameModel::get()->getAtlas(id);
    if (!atlas || !atlas->active) return;
    atlas->active = false;
    for (int member : atlas->members)
        if (auto m = resource(member)) m->unloadGraphics();
}

// Covers only models already built, and of those only the ones in an active atlas. Sounds and
// actor types are passed over.
void Data::reloadScaledResources() {
    for (auto& value : resources->map->values()) {
        auto m = value.as<Resource>();
        if (!m || std::dynamic_pointer_cast<models::Sound>(m) || std::dynamic_pointer_cast<models::actor::ActorType>(m))
            continue;
        if (m->isAtlasActive()) m->reloadGraphics(-1);
    }
}

// Scripts look types up by ID for every actor they make.
std::shared_ptr<Resource> Data::resource(int id) { return rt::TypeCast::of<Resource>(resources->get(id)); }

std::shared_ptr<Resource> Data::resourceByName(const std::string& name) { return resourceMap->get(name).as<Resource>(); }

// Null for an unknown ID, which the loader traces.
std::shared_ptr<behavior::Behavior> Data::behavior(int id) { return behaviors->get(id).as<behavior::Behavior>(); }

namespace {
// Initialising this constant is what performs the registration, at program start. The strings are
// the names by which callers reach the members, so they must stay as they are even if a C++ member
// is renamed.
const bool registered = rt::ClassBuilder<Data>("com.tessary.Data")
                            .staticMethod<&Data::get>("get")
                            .staticMethod<&Data::resetStatics>("resetStatics")
                            .method<&Data::loadAtlas>("loadAtlas")
                            .method<&Data::unloadAtlas>("unloadAtlas")
                            .method<&Data::reloadScaledResources>("reloadScaledResources")
                            .field<&Data::resources>("resources")
                            .field<&Data::resourceMap>("resourceMap")
                            .field<&Data::behaviors>("behaviors")
                            .field<&Data::actorTypesLoaded>("actorTypesLoaded")
                            .done();
}

}  // namespace com::tessary
