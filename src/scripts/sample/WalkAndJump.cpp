#include "scripts/sample/WalkAndJump.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace scripts::sample {

namespace {

using com::tessary::behavior::ScriptAttributes;
using com::tessary::behavior::ScriptInput;
using com::tessary::behavior::ScriptSound;

const ScriptAttributes attributes{{"Speed", "_Speed", 15.0},
                                  {"Jump Speed", "_JumpSpeed", 16.0},
                                  {"Jump Control", "_JumpControl", "Up"},
                                  {"Left Control", "_LeftControl", "Left"},
                                  {"Right Control", "_RightControl", "Right"},
                                  {"Jump Sound", "_JumpSound", rt::Dynamic()}};

}  // namespace

WalkAndJump::WalkAndJump(int, com::tessary::engine::SceneActorPtr a, const rt::Dynamic&) : ActorScript(std::move(a)) {
    attributes.applyTo(*this);
}

void WalkAndJump::init() {
    // The actor holds its listeners and they hold the script: weak, so the
    // script goes with its behaviour.
    std::weak_ptr<WalkAndJump> weak = std::static_pointer_cast<WalkAndJump>(self());
    addWhenUpdatedListener(nullptr, rt::makeClosure("WalkAndJump.step", 1, [weak](std::vector<rt::Dynamic>&) {
                               if (auto me = weak.lock()) me->step();
                               return rt::Dynamic();
                           }));
    addCollisionListener(actor, rt::makeClosure("WalkAndJump.touched", 2, [weak](std::vector<rt::Dynamic>& args) {
                             if (auto me = weak.lock(); me && !args.empty()) me->touched(args[0]);
                             return rt::Dynamic();
                         }));
}

void WalkAndJump::touched(const rt::Dynamic& event) {
    auto collision = event.as<com::tessary::models::actor::Collision>();
    if (collision && collision->thisFromBottom) stepsSinceGround_ = 0;
}

void WalkAndJump::step() {
    auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    if (!self) return;
    ++stepsSinceGround_;
    const int direction = (ScriptInput::isKeyDown(_RightControl) ? 1 : 0) - (ScriptInput::isKeyDown(_LeftControl) ? 1 : 0);
    self->setXVelocity(direction * _Speed);
    if (direction != 0) facingRight_ = direction > 0;
    if (standing() && ScriptInput::isKeyPressed(_JumpControl)) {
        self->setYVelocity(-_JumpSpeed);
        if (auto sound = _JumpSound.as<com::tessary::models::Sound>()) ScriptSound::playSound(sound);
        stepsSinceGround_ = 1000;
    }
    // The sprite's animations by state, then facing left or right.
    static const std::string animations[3][2] = {
        {"Stand Left", "Stand Right"}, {"Walk Left", "Walk Right"}, {"Jump Left", "Jump Right"}};
    const int state = !standing() ? 2 : direction != 0 ? 1 : 0;
    self->setAnimation(animations[state][facingRight_ ? 1 : 0]);
    if (auto e = liveEngine()) e->moveCamera(self->getXCenter(), self->getYCenter());
}

namespace {

rt::Dynamic getWalkAndJump(int slot, rt::Object& self) {
    auto& o = static_cast<WalkAndJump&>(self);
    switch (slot) {
    case 0: return rt::ConvertOf<double>::to(o._Speed);
    case 1: return rt::ConvertOf<double>::to(o._JumpSpeed);
    case 2: return rt::ConvertOf<std::string>::to(o._JumpControl);
    case 3: return rt::ConvertOf<std::string>::to(o._LeftControl);
    case 4: return rt::ConvertOf<std::string>::to(o._RightControl);
    case 5: return o._JumpSound;
    }
    return rt::Dynamic();
}

rt::Dynamic setWalkAndJump(int slot, rt::Object& self, const rt::Dynamic& value) {
    auto& o = static_cast<WalkAndJump&>(self);
    switch (slot) {
    case 0: return rt::assignField(o._Speed, value);
    case 1: return rt::assignField(o._JumpSpeed, value);
    case 2: return rt::assignField(o._JumpControl, value);
    case 3: return rt::assignField(o._LeftControl, value);
    case 4: return rt::assignField(o._RightControl, value);
    case 5: return rt::assignField(o._JumpSound, value);
    }
    return rt::Dynamic();
}

rt::Dynamic invokeWalkAndJump(int slot, rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto& o = static_cast<WalkAndJump&>(*self);
    switch (slot) {
    case 0: return rt::callMember(o, &WalkAndJump::init, args);
    }
    return rt::Dynamic();
}

constexpr rt::FieldDecl fieldsWalkAndJump[] = {
    {"_Speed", rt::ConvertOf<double>::type},
    {"_JumpSpeed", rt::ConvertOf<double>::type},
    {"_JumpControl", rt::ConvertOf<std::string>::type},
    {"_LeftControl", rt::ConvertOf<std::string>::type},
    {"_RightControl", rt::ConvertOf<std::string>::type},
    {"_JumpSound", rt::ConvertOf<rt::Dynamic>::type},
};
constexpr rt::MethodDecl methodsWalkAndJump[] = {{"init", 0}};

const bool registeredWalkAndJump =
    rt::ClassBuilder<WalkAndJump>("scripts.sample.WalkAndJump", "com.tessary.behavior.ActorScript")
        .constructor<int, com::tessary::engine::SceneActorPtr, rt::Dynamic>()
        .fieldTable(fieldsWalkAndJump, &getWalkAndJump, &setWalkAndJump)
        .methodTable(methodsWalkAndJump, &invokeWalkAndJump)
        .done();

}  // namespace

}  // namespace scripts::sample
