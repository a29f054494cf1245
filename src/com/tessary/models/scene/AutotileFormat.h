#pragma once
// The rules by which an autotile picks its picture from its neighbours.

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace com::tessary::models::scene {

class AutotileFormat : public rt::Object {
public:
    AutotileFormat() = default;
    AutotileFormat(int ID, std::string name);

    int ID = 0;
    std::string name;
};

using AutotileFormatPtr = std::shared_ptr<AutotileFormat>;

}  // namespace com::tessary::models::scene
