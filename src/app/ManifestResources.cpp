/*
 * Points the asset registry at the default manifest and queues that library for the preloader, as
 * an object if it is already registered, else by name.
 */
#include "app/ManifestResources.h"

#include "framework/assets/Assets.h"
#include "framework/system/System.h"

void ManifestResources::init(const rt::RecordPtr& config) {
    // Emptied first, so a repeated call does not queue the library twice.
    preloadLibraries.clear();
    preloadLibraryNames.clear();

    rt::Dynamic root;
    if (config && config->hasField("rootPath")) root = config->field("rootPath");
    const std::string rootPath = root.isNull() ? fw::System::programFolder() : root.toString();

    fw::Assets::defaultRootPath() = rootPath;
    fw::Assets::libraryPaths()["default"] = rootPath + "manifest/default.json";

    if (auto library = fw::Assets::getLibrary("default")) {
        preloadLibraries.push_back(library);
    } else {
        preloadLibraryNames.push_back("default");
    }
}
