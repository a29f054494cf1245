#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "framework/tween/Linear.h"
#include "runtime/Std.h"
#include "scripts/generated/Design_123_123_AlwaysSimulate.h"
#include "scripts/generated/Design_225_225_FadeAfterTime.h"
#include "scripts/generated/Design_228_228_DieOnLeavingScreen.h"
#include "scripts/generated/Design_230_230_ExplodeOnDeath.h"
#include "scripts/generated/Design_758_758_ReloadScreen.h"
#include "scripts/support/ScriptHandler.h"
#include "runtime/TypeCast.h"

#include <cmath>

// Small behaviours the content attaches where it needs them: fragments and
// an explosion at an actor's death, one fade out after a while, updates off
// screen, recycling on leaving the screen, and a new window size and scale.

namespace scripts {

namespace {

using com::tessary::Config;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using com::tessary::models::actor::ActorType;
using support::ScriptHandler;

constexpr double DEGREES_TO_RADIANS = 0.01745329251994278;

// A new actor of the type at the scene's origin on the front layer; null
// when the type is none (a missing one was traced by the lookup).
std::shared_ptr<Actor> created(const rt::Dynamic& type) {
    ScriptActors::createRecycledActor(type.as<ActorType>(), 0, 0, Script::FRONT);
    return std::dynamic_pointer_cast<Actor>(ScriptActors::getLastCreatedActor());
}

}  // namespace

// ---- explode on death ----

void Design_230_230_ExplodeOnDeath::init() {
    addWhenKilledListener(actor, ScriptHandler::listener<&Design_230_230_ExplodeOnDeath::killed>(*this, "ExplodeOnDeath.killed", 1));
}

rt::Dynamic Design_230_230_ExplodeOnDeath::killed(std::vector<rt::Dynamic>&) {
    const auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!self) return rt::Dynamic();
    if (ScriptSaving::hasValue(_FragmentActorType)) {
        const int count = rt::Std::toInt(_NumberofFragments);
        for (int i = 0; i < count; ++i) {
            const auto fragment = created(_FragmentActorType);
            if (!fragment) continue;
            _Direction = ScriptValues::randomInt(0, 360);
            const double d = _Direction * DEGREES_TO_RADIANS;
            fragment->setX(self->getXCenter() - fragment->getWidth() * 0.5 + std::cos(d) * _Offset);
            fragment->setY(self->getYCenter() - fragment->getHeight() * 0.5 + std::sin(d) * _Offset);
            fragment->setVelocity(_Direction, _MaximumSpeed * ScriptValues::randomFloat() + _MinimumSpeed);
            fragment->setAngularVelocity((_MaximumTurningSpeed * ScriptValues::randomFloat() * 2 - _MaximumTurningSpeed) * DEGREES_TO_RADIANS);
        }
    }
    if (ScriptSaving::hasValue(_ExplosionActorType)) {
        if (const auto explosion = created(_ExplosionActorType)) {
            explosion->setX(self->getXCenter() - explosion->getWidth() * 0.5);
            explosion->setY(self->getYCenter() - explosion->getHeight() * 0.5);
        }
    }
    return rt::Dynamic();
}

// ---- fade after time ----

void Design_225_225_FadeAfterTime::init() {
    // A negative wait, or one that is no number, never fades by itself.
    if (_TimetoFadeAfter >= 0)
        runLater(_TimetoFadeAfter * 1000, ScriptHandler::timer<&Design_225_225_FadeAfterTime::fadeNow>(*this, "FadeAfterTime.fadeNow"), actor);
}

rt::Dynamic Design_225_225_FadeAfterTime::fadeNow(std::vector<rt::Dynamic>&) {
    _customEvent_Fade();
    return rt::Dynamic();
}

void Design_225_225_FadeAfterTime::_customEvent_Fade() {
    // Once in the behaviour's life.
    if (_Fading) return;
    _Fading = true;
    if (auto self = rt::TypeCast::cast<Actor>(actor)) self->fadeTo(0, _FadeTime, fw::Linear::easeNone());
    runLater(_FadeTime * 1000, ScriptHandler::timer<&Design_225_225_FadeAfterTime::faded>(*this, "FadeAfterTime.faded"), actor);
}

rt::Dynamic Design_225_225_FadeAfterTime::faded(std::vector<rt::Dynamic>&) {
    if (_KillAfterFade) ScriptActors::recycleActor(actor);
    return rt::Dynamic();
}

// ---- always simulate ----

void Design_123_123_AlwaysSimulate::init() {
    const auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (self) self->makeAlwaysSimulate();
    if (_ContinuousCollision) ScriptActors::makeActorNotPassThroughTerrain(self);
}

// ---- die on leaving screen ----

void Design_228_228_DieOnLeavingScreen::init() {
    // Without it the actor is not updated off screen.
    if (auto self = std::dynamic_pointer_cast<Actor>(actor)) self->makeAlwaysSimulate();
    addActorPositionListener(actor, ScriptHandler::listener<&Design_228_228_DieOnLeavingScreen::position>(*this, "DieOnLeavingScreen.position", 5));
}

rt::Dynamic Design_228_228_DieOnLeavingScreen::position(std::vector<rt::Dynamic>& args) {
    if (args.size() > 1 && ScriptValues::asBoolean(args[1])) ScriptActors::recycleActor(actor);
    return rt::Dynamic();
}

// ---- reload screen ----

rt::Dynamic Design_758_758_ReloadScreen::_customBlock_reloadScreen(const rt::Dynamic& width, const rt::Dynamic& height, const rt::Dynamic& scale,
                                                                   const rt::Dynamic& fullScreen) {
    Config::stageWidth = rt::Std::toInt(ScriptValues::asNumber(width));
    Config::stageHeight = rt::Std::toInt(ScriptValues::asNumber(height));
    const auto engine = Script::liveEngine();
    if (ScriptValues::asBoolean(fullScreen)) {
        if (!engine) return rt::Dynamic();
        if (engine->isInFullScreen())
            engine->reloadScreen();
        else
            engine->setFullScreen(true);
        return rt::Dynamic();
    }
    Config::gameScale = ScriptValues::asNumber(scale);
    if (!engine) return rt::Dynamic();
    if (engine->isInFullScreen())
        engine->setFullScreen(false);
    else
        engine->reloadScreen();
    return rt::Dynamic();
}

}  // namespace scripts
