#include "scripts/generated/Design_533_533_WrapAroundScene.h"

#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "scripts/support/ScriptHandler.h"

// Once wholly beyond the margin line near an edge, the actor is put just
// inside the margin line near the opposite edge, where the opposite test
// does not hold: no wrap undoes another. Each test reads the position
// anew, so a corner wraps both axes in one step. Velocity is left alone.

namespace scripts {

namespace {

using com::tessary::behavior::ScriptScenes;
using com::tessary::models::Actor;
using support::ScriptHandler;

}  // namespace

void Design_533_533_WrapAroundScene::init() {
    if (auto self = std::dynamic_pointer_cast<Actor>(actor)) self->makeAlwaysSimulate();
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_533_533_WrapAroundScene::wrap>(*this, "WrapAroundScene.wrap"));
}

rt::Dynamic Design_533_533_WrapAroundScene::wrap(std::vector<rt::Dynamic>&) {
    const auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!self) return rt::Dynamic();
    const double width = ScriptScenes::getSceneWidth();
    const double height = ScriptScenes::getSceneHeight();
    if (self->getX() + self->getWidth() < _WrapX) self->setX(width - _WrapX);
    if (self->getY() + self->getHeight() < _WrapY) self->setY(height - _WrapY);
    if (self->getX() > width - _WrapX) self->setX(_WrapX - self->getWidth());
    if (self->getY() > height - _WrapY) self->setY(_WrapY - self->getHeight());
    return rt::Dynamic();
}

}  // namespace scripts
