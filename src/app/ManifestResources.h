#pragma once
// Tells the framework where the asset library "default" and its manifest
// lie: "manifest/default.json" in the program's own folder, whatever the
// working folder, unless the configuration names a "rootPath".

#include "framework/assets/AssetLibrary.h"

#include "runtime/Record.h"

#include <string>
#include <vector>

class ManifestResources final {
public:
    // Libraries handed to the preloader as objects, and by name.
    static inline std::vector<fw::AssetLibraryPtr> preloadLibraries;
    static inline std::vector<std::string> preloadLibraryNames;

    // `config` may be null.
    static void init(const rt::RecordPtr& config);
};
