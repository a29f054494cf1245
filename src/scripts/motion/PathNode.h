#pragma once
// A path node as text: numbers separated by commas, "x,y" or "x,y,speed".

#include "runtime/Array.h"

#include <string>

namespace scripts::motion {

class PathNode {
public:
    PathNode() = delete;

    // The parts between the commas, as texts, into `parts`; a text without
    // a comma is one part, the empty text one empty part. A list no one
    // else holds is filled again in place (the motion splits a node every
    // step); any other is replaced by a new one.
    static void split(rt::ArrayPtr& parts, const std::string& node);
    // Part `index` read as a number; NaN when it is missing or no number.
    static double number(const rt::Array& parts, int index);
};

}  // namespace scripts::motion
