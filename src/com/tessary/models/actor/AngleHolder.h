#pragma once
// The value an actor's angle tweens animate.

#include "runtime/Object.h"

#include <memory>

namespace com::tessary::models::actor {

class AngleHolder : public rt::Object {
public:
    AngleHolder() = default;

    double angle = 0;  // degrees
};

using AngleHolderPtr = std::shared_ptr<AngleHolder>;

}  // namespace com::tessary::models::actor
