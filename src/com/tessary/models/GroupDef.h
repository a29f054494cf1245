#pragma once
// One actor group of the game.

#include "runtime/Object.h"

#include <string>

namespace com::tessary::models {

class GroupDef : public rt::Object {
public:
    GroupDef() = default;
    GroupDef(int ID, std::string name) : ID(ID), name(std::move(name)) {}

    int ID = 0;
    std::string name;
};

}  // namespace com::tessary::models
