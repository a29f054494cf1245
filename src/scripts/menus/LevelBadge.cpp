#include "scripts/generated/Design_767_767_LevelBadgeBehavior.h"

#include "com/tessary/models/Actor.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <memory>

// The level badge, an actor behaviour: it plays the animation named by
// the level's number, read again every frame from the scene functions
// behaviour. A scene without that behaviour leaves the badge as it is,
// with the engine's warning traced once rather than every frame.

namespace scripts {

using support::ScriptHandler;

namespace {

constexpr const char* LEVEL_BEHAVIOUR = "Scene Functions Behavior";

// A whole number in plain digits ("12"); anything else as the run-time writes it.
std::string animationFor(const rt::Dynamic& value) {
    if (value.isNumeric()) {
        const double n = value.toFloat();
        if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 1e15) {
            char text[32];
            std::snprintf(text, sizeof text, "%.0f", n);
            return text;
        }
    }
    return value.toString();
}

}  // namespace

void Design_767_767_LevelBadgeBehavior::init() {
    if (auto badge = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) {
        badge->makeAlwaysSimulate(true);
        badge->moveToBottom();
    }
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Design_767_767_LevelBadgeBehavior::draw>(*this, "LevelBadge.draw", 4));
}

rt::Dynamic Design_767_767_LevelBadgeBehavior::draw(std::vector<rt::Dynamic>&) {
    if (noLevel_) return rt::Dynamic();
    if (!sceneHasBehavior(LEVEL_BEHAVIOUR)) {
        noLevel_ = true;
        getValueForScene(LEVEL_BEHAVIOUR, "_LevelNumber");  // the engine's warning, once
        return rt::Dynamic();
    }
    const rt::Dynamic value = getValueForScene(LEVEL_BEHAVIOUR, "_LevelNumber");
    if (value.isNull()) return rt::Dynamic();
    if (auto badge = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) badge->setAnimation(animationFor(value));
    return rt::Dynamic();
}

}  // namespace scripts
