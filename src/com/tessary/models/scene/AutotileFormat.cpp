#include "com/tessary/models/scene/AutotileFormat.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene {

AutotileFormat::AutotileFormat(int ID, std::string name) : ID(ID), name(std::move(name)) {}

namespace {
const bool registered = rt::ClassBuilder<AutotileFormat>("com.tessary.models.scene.AutotileFormat")
                            .field<&AutotileFormat::ID>("ID")
                            .field<&AutotileFormat::name>("name")
                            .done();
}

}  // namespace com::tessary::models::scene
