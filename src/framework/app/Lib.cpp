/*
 * Keeps the root sprite in one process-wide slot and finds the stage through it, so both are null
 * until setCurrent() is given a sprite.
 */
#include "framework/app/Lib.h"

#include "framework/app/Application.h"
#include "framework/system/Timer.h"

namespace fw {

namespace {
SpritePtr& root() {
    static SpritePtr r;
    return r;
}
}  // namespace

SpritePtr Lib::current() {
    return root();
}

StagePtr Lib::stage() {
    return root() ? root()->get_stage() : nullptr;
}

Application* Lib::application() {
    return Application::current();
}

std::int32_t Lib::getTimer() {
    return Timer::getTimer();
}

void Lib::setCurrent(SpritePtr r) {
    root() = std::move(r);
}

}  // namespace fw
