#pragma once
// A type descriptor: every value a TDX file holds has one, with a name and
// the bytes it takes in a record, a list element or a field.

#include "runtime/Object.h"
#include "tdx/io/TdxIO.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tdx::core {

class TdxObject;

// An object of the run-time, so views answer their type by name.
class TdxType : public rt::Object {
public:
    TdxType(std::string name, std::int32_t size);
    ~TdxType() override = default;
    TdxType(const TdxType&) = delete;
    TdxType& operator=(const TdxType&) = delete;

    // A new record view of this type on the reader; basic types have none.
    virtual std::shared_ptr<TdxObject> createInstance(const io::TdxIOPtr& reader);

    const std::string& getName() const { return name; }
    std::int32_t getSize() const { return size; }
    std::string toString() const override;

protected:
    std::string name;
    std::int32_t size;
};

using TdxTypePtr = std::shared_ptr<TdxType>;

}  // namespace tdx::core
