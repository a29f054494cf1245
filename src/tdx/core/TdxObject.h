#pragma once
// The base of every record view: a reader and the address of one record.
// A view is moved from record to record, never copied; its getters read
// the fields in place at every call.

#include "runtime/Object.h"
#include "tdx/io/TdxIO.h"

#include <cstdint>

namespace tdx::core {

class ComposedType;

class TdxObject : public rt::Object {
public:
    explicit TdxObject(io::TdxIOPtr data);

    virtual void setAddress(std::int32_t address);
    virtual ComposedType* getTdxType() const;

    // setAddress without the virtual call where it would only store the
    // address: what a list does to its element view for every element.
    void moveTo(std::int32_t a) {
        if (storesAddressOnly) address = a;
        else setAddress(a);
    }

    const io::TdxIOPtr& getTdx() const { return data; }
    std::int32_t getAddress() const { return address; }

    std::string toString() const override;

protected:
    io::TdxIOPtr data;
    std::int32_t address = 0;
    // Cleared by the constructor of every class whose setAddress does more
    // than store the address.
    bool storesAddressOnly = true;
};

using TdxObjectPtr = std::shared_ptr<TdxObject>;

}  // namespace tdx::core
