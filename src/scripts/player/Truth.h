#pragma once
// The scripts' truth test of a loose value (an actor value, say): only the
// boolean true and the text "true" count; anything else, null included,
// is false.

#include "runtime/Dynamic.h"

namespace scripts::player {

class Truth {
public:
    Truth() = delete;

    static bool isTrue(const rt::Dynamic& value) {
        if (value.isBool()) return value.toBool();
        return value.isString() && value.stringValue() == "true";
    }
};

}  // namespace scripts::player
