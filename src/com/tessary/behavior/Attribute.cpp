#include "com/tessary/behavior/Attribute.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::behavior {

Attribute::Attribute(int ID, std::string fieldName, std::string fullName, rt::Dynamic value, std::string type,
                     const rt::Dynamic&, bool hidden)
    : ID(ID),
      fieldName(std::move(fieldName)),
      fullName(std::move(fullName)),
      type(std::move(type)),
      value(std::move(value)),
      hidden(hidden) {}

namespace {
const bool registered = rt::ClassBuilder<Attribute>("com.tessary.behavior.Attribute")
                            .constructor<int, std::string, std::string, rt::Dynamic, std::string, rt::Dynamic, bool>()
                            .field<&Attribute::ID>("ID")
                            .field<&Attribute::fieldName>("fieldName")
                            .field<&Attribute::fullName>("fullName")
                            .field<&Attribute::type>("type")
                            .field<&Attribute::defaultValue>("defaultValue")
                            .field<&Attribute::value>("value")
                            .field<&Attribute::realValue>("realValue")
                            .field<&Attribute::parent>("parent")
                            .field<&Attribute::hidden>("hidden")
                            .done();
}

}  // namespace com::tessary::behavior
