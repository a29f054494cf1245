#pragma once
// A set of resources whose graphics are loaded and unloaded together.

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models {

class Atlas : public rt::Object {
public:
    Atlas() = default;
    // Starts active when it serves every scene.
    Atlas(int ID, std::string name, bool allScenes, std::vector<int> members);

    int ID = 0;
    std::string name;
    bool allScenes = false;
    bool active = false;
    // Resource IDs, in stored order.
    std::vector<int> members;
};

using AtlasPtr = std::shared_ptr<Atlas>;

}  // namespace com::tessary::models
