#pragma once
// Base of every loadable content item: its identity and the graphics hooks
// the content registry calls when the item's atlas comes and goes.

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace com::tessary::models {

class Resource : public rt::Object {
public:
    Resource() = default;
    Resource(int ID, std::string name, int atlasID);

    // True when the game model holds this resource's atlas and it is active.
    bool isAtlasActive() const;

    virtual void loadGraphics() {}
    virtual void unloadGraphics() {}
    // -1 reloads the whole resource; the base ignores the part.
    virtual void reloadGraphics(int part);

    std::string toString() const override { return sID; }

    int ID = 0;
    int atlasID = 0;
    std::string name;
    // "<ID>,<name>"
    std::string sID;
};

using ResourcePtr = std::shared_ptr<Resource>;

}  // namespace com::tessary::models
