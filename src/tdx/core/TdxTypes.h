#pragma once
// The six basic types. They are plain types: none creates a view.

#include "tdx/core/TdxType.h"

namespace tdx::core {

class TdxTypes {
public:
    static const TdxTypePtr BOOLEAN;
    static const TdxTypePtr INTEGER;
    static const TdxTypePtr FLOAT;
    static const TdxTypePtr STRING;
    static const TdxTypePtr LIST;
    static const TdxTypePtr DYNAMIC;
};

}  // namespace tdx::core
