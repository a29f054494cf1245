#pragma once
// The content registry: reads the four content data files, indexes the
// resource and behaviour records by ID and by name once, and turns a record
// into an engine model the first time it is asked for; the model is kept
// for the run. Also switches whole atlases' graphics on and off.

#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "com/tessary/utils/LazyMap.h"
#include "tdx/io/TdxDynamicHelper.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tdx::core {
class TdxObject;
class TdxType;
}
namespace tdx::io {
class ByteBuffer;
class TdxReader;
}
namespace com::tessary::io {
class AbstractReader;
}
namespace com::tessary::io::tdx::snippet {
class TdxSnippetDef;
}
namespace com::tessary::models {
class Resource;
}
namespace com::tessary::models::actor {
class ActorType;
}
namespace com::tessary::behavior {
class Behavior;
}

namespace com::tessary {

class Data : public rt::Object {
public:
    // The bytes of a content file by path ("assets/data/game.tdx"), null when
    // there are none.
    using ByteSource = std::function<std::shared_ptr<const ::tdx::io::ByteBuffer>(const std::string& path)>;

    // Raises "Data - Could not load game. ..." when the game file is missing.
    Data();
    ~Data() override;

    // Created and loaded on the first call.
    static std::shared_ptr<Data> get();
    static void resetStatics();

    // Where the content files come from; unset: the asset library.
    static ByteSource byteSource;
    // Reads the four files from a folder instead ("game.tdx" and so on).
    static void useFolder(const std::string& folder);
    static std::shared_ptr<const ::tdx::io::ByteBuffer> bytesOf(const std::string& path);

    void loadAll();
    void loadReaders();
    void scanBehaviorTdx();
    void scanResourceTdx();
    rt::Dynamic loadResourceFromTdx(int id);
    rt::Dynamic loadResourceFromTdxByName(const std::string& name);
    rt::Dynamic loadBehaviorFromTdx(int id);
    std::shared_ptr<models::Resource> readResource(const std::string& typeName, ::tdx::core::TdxObject& view);
    void loadAllResourcesOfType(const ::tdx::core::TdxType* type);
    std::vector<std::shared_ptr<models::actor::ActorType>> getAllActorTypes();
    void loadAtlas(int id);
    void unloadAtlas(int id);
    void reloadScaledResources();

    // Typed shortcuts over the lookups.
    std::shared_ptr<models::Resource> resource(int id);
    std::shared_ptr<models::Resource> resourceByName(const std::string& name);
    std::shared_ptr<behavior::Behavior> behavior(int id);

    std::vector<std::unique_ptr<io::AbstractReader>> readers;
    std::shared_ptr<::tdx::io::TdxReader> gameTdx;
    std::shared_ptr<::tdx::io::TdxReader> resourceListTdx;
    std::shared_ptr<::tdx::io::TdxReader> sceneListTdx;
    std::shared_ptr<::tdx::io::TdxReader> behaviorListTdx;
    std::shared_ptr<utils::LazyMap> resources;
    std::shared_ptr<utils::LazyMap> resourceMap;
    std::shared_ptr<utils::LazyMap> behaviors;
    std::map<int, std::int32_t> resourceLookup;
    std::map<std::string, int> resourceNameLookup;
    std::map<int, std::int32_t> behaviorLookup;
    std::shared_ptr<io::tdx::snippet::TdxSnippetDef> behaviorReader;
    ::tdx::io::TdxDynamicHelper::Pool resourceReaderPool;
    bool actorTypesLoaded = false;

    static std::shared_ptr<Data> instance;

private:
    std::shared_ptr<::tdx::io::TdxReader> readFile(const std::string& path, bool initStringList);
};

using DataPtr = std::shared_ptr<Data>;

}  // namespace com::tessary
