#pragma once
// Volume and pan of a playback. Channels copy it: changing a transform
// after handing it over changes nothing until it is handed over again.

#include "runtime/Object.h"

#include <memory>

namespace fw {

class SoundTransform : public rt::Object {
public:
    // pan: -1 full left, 0 centre, 1 full right.
    explicit SoundTransform(double volume = 1.0, double pan = 0.0) : volume(volume), pan(pan) {}

    double volume;
    double pan;
};

using SoundTransformPtr = std::shared_ptr<SoundTransform>;

}  // namespace fw
