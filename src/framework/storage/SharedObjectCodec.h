#pragma once
// The text form of a stored object's data: JSON in which every value carries
// its kind, so that a later run reads back exactly what was written (3 stays
// an Int and 3.0 a Float, maps keep their key kind, instances their class,
// and a value held in two places stays one shared value).

#include "runtime/Record.h"

#include <string>

namespace fw {

class SharedObjectCodec {
public:
    static std::string encode(const rt::Record& data);
    // Malformed text raises a text error.
    static rt::RecordPtr decode(const std::string& text);

private:
    static rt::RecordPtr decodeDocument(const std::string& text);
};

}  // namespace fw
