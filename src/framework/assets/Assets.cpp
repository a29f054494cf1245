/*
 * Keeps the process-wide table of asset libraries and sends each asset lookup to one of them. A
 * lookup passes its id through resolve, which picks the library and strips the prefix, then calls
 * the method of the same name on that library, or gives null or nothing without one. loadLibrary
 * needs the path table and the root filled in beforehand.
 */
#include "framework/assets/Assets.h"

#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

namespace fw {

namespace {
// A static inside the function is built on first use, so code that runs during static
// initialization can already reach the table.
std::map<std::string, AssetLibraryPtr>& libraries() {
    static std::map<std::string, AssetLibraryPtr> libs;
    return libs;
}
}  // namespace

std::string& Assets::defaultRootPath() {
    static std::string root;
    return root;
}

std::map<std::string, std::string>& Assets::libraryPaths() {
    static std::map<std::string, std::string> paths;
    return paths;
}

AssetLibraryPtr Assets::getLibrary(const std::string& name) {
    auto& libs = libraries();
    auto it = libs.find(name);
    return it == libs.end() ? nullptr : it->second;
}

// A null library removes the name; a second library under the same name replaces the first.
void Assets::registerLibrary(const std::string& name, AssetLibraryPtr library) {
    if (library) libraries()[name] = std::move(library);
    else libraries().erase(name);
}

AssetLibraryPtr Assets::loadLibrary(const std::string& name) {
    auto it = libraryPaths().find(name);
    if (it == libraryPaths().end()) throw rt::ScriptError("No asset library named " + name);
    auto lib = AssetLibrary::fromManifestFile(it->second, defaultRootPath());
    // Registration comes after the manifest has been read, so a failed load leaves a library
    // already registered under this name in place.
    registerLibrary(name, lib);
    return lib;
}

void Assets::reset() {
    libraries().clear();
    libraryPaths().clear();
    defaultRootPath().clear();
}

std::pair<AssetLibraryPtr, std::string> Assets::resolve(const std::string& id) {
    std::string name = "default";
    std::string local = id;
    // A prefix counts only if it names a registered library. Otherwise the whole id, colon
    // included, goes to "default": "foo:bar" without a library "foo" is looked up there as
    // "foo:bar".
    if (auto colon = id.find(':'); colon != std::string::npos && getLibrary(id.substr(0, colon))) {
        name = id.substr(0, colon);
        local = id.substr(colon + 1);
    }
    auto lib = getLibrary(name);
    if (!lib) rt::trace("Asset not found: " + id, rt::PosInfos{"Assets", __LINE__, "fw.assets.Assets", "resolve"});
    return {lib, local};
}

ByteArrayPtr Assets::getBytes(const std::string& id) {
    auto [lib, local] = resolve(id);
    return lib ? lib->getBytes(local) : nullptr;
}

std::optional<std::string> Assets::getText(const std::string& id) {
    auto [lib, local] = resolve(id);
    return lib ? lib->getText(local) : std::nullopt;
}

std::optional<std::string> Assets::getPath(const std::string& id) {
    auto [lib, local] = resolve(id);
    return lib ? lib->getPath(local) : std::nullopt;
}

BitmapDataPtr Assets::getBitmapData(const std::string& id, bool useCache) {
    auto [lib, local] = resolve(id);
    return lib ? lib->getBitmapData(local, useCache) : nullptr;
}

rt::ObjectPtr Assets::getSound(const std::string& id) {
    auto [lib, local] = resolve(id);
    return lib ? lib->getSound(local) : nullptr;
}

rt::ObjectPtr Assets::getMusic(const std::string& id) {
    auto [lib, local] = resolve(id);
    return lib ? lib->getMusic(local) : nullptr;
}

}  // namespace fw
