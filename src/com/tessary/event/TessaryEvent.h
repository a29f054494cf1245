#pragma once
// The event record of a platform service: a numeric code and a text.

#include "runtime/Object.h"

#include <string>

namespace com::tessary::event {

class TessaryEvent : public rt::Object {
public:
    TessaryEvent() = default;
    TessaryEvent(int type, std::string data1) : type(type), data1(std::move(data1)) {}

    int type = 0;
    std::string data1;
};

}  // namespace com::tessary::event
