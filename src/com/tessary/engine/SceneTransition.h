#pragma once
// A scene transition: the leaving or entering effect of a scene switch.

#include "runtime/Object.h"

namespace com::tessary::engine {

class SceneTransition : public rt::Object {
public:
    virtual bool isActive() const = 0;
    virtual bool isComplete() const = 0;
    virtual void reset() = 0;
    virtual void deactivate() = 0;
    virtual void start() = 0;
    virtual void cleanup() = 0;
};

}  // namespace com::tessary::engine
