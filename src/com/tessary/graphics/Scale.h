#pragma once
// Asset scale factors the game has image folders for. There is one shared
// object per factor; enabled scales are compared by identity.

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace com::tessary::graphics {

class Scale;
using ScalePtr = std::shared_ptr<Scale>;

class Scale final : public rt::Object {
public:
    explicit Scale(double value) : value(value) {}

    static const ScalePtr _1X;
    static const ScalePtr _1_5X;
    static const ScalePtr _2X;
    static const ScalePtr _3X;
    static const ScalePtr _4X;

    // The shared object named by the text ("1x", "1.5x", "2x", "3x", "4x");
    // any other text gives _1X.
    static ScalePtr fromString(const std::string& text);
    // The name of the factor; "" for a factor with no folder.
    std::string toString() const override;

    double value;
};

}  // namespace com::tessary::graphics
