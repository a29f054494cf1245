#pragma once
// One attribute of a behaviour: its raw value from the content and, once
// asked for, the value converted by its type name.

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <cstdint>
#include <string>

namespace com::tessary::behavior {

class Attribute : public rt::Object {
public:
    Attribute() = default;
    // The owner argument is not kept.
    Attribute(int ID, std::string fieldName, std::string fullName, rt::Dynamic value, std::string type,
              const rt::Dynamic& owner, bool hidden);

    // The value converted by its type name, kept once it is not null.
    rt::Dynamic getRealValue();

    int ID = 0;
    std::string fieldName;
    std::string fullName;
    std::string type;
    std::string defaultValue;
    rt::Dynamic value;
    rt::Dynamic realValue;
    rt::Dynamic parent;
    bool hidden = false;

    // Where a script of `writerClass` naming its fields by the frozen
    // `writerNames` takes this attribute: every life of a reused actor makes
    // the same script again, so the field is looked up once.
    const rt::ClassInfo* writerClass = nullptr;
    rt::MapPtr writerNames;
    std::string writerField;
    rt::FieldWriter writer;

    // Counts writes by name to any attribute's name, type, values or
    // hidden flag: a behaviour's plan of what its attributes write
    // (Behavior::initAttributes) holds while this stands still. Code that
    // writes those fields of an attribute in use directly counts too.
    static inline std::uint64_t writesByName = 0;
};

using AttributePtr = std::shared_ptr<Attribute>;

}  // namespace com::tessary::behavior
