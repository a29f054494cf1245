/*
 * Cuts a path node's text at its commas and reads single parts as numbers; split fills the list
 * that number then indexes.
 */
#include "scripts/motion/PathNode.h"

#include "runtime/Std.h"

#include <limits>

namespace scripts::motion {

void PathNode::split(rt::ArrayPtr& parts, const std::string& node) {
    if (parts && parts.use_count() == 1)
        parts->clear();
    else
        parts = rt::Array::make();
    std::string::size_type start = 0;
    for (;;) {
        const auto comma = node.find(',', start);
        if (comma == std::string::npos) {
            parts->push(rt::Dynamic(node.substr(start)));
            return;
        }
        parts->push(rt::Dynamic(node.substr(start, comma - start)));
        // After a closing comma start equals the text's length, which substr allows: "10,20,"
        // gives "10", "20" and an empty third part.
        start = comma + 1;
    }
}

double PathNode::number(const rt::Array& parts, int index) {
    if (index < 0 || index >= parts.length()) return std::numeric_limits<double>::quiet_NaN();
    const rt::Dynamic part = parts.get(index);
    return rt::Std::parseFloat(part.isString() ? part.stringValue() : part.toString());
}

}  // namespace scripts::motion
