#include "scripts/sample/MovingPlatform.h"

#include "com/tessary/behavior/ScriptAttributes.h"
#include "com/tessary/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace scripts::sample {

namespace {
const com::tessary::behavior::ScriptAttributes attributes{{"Speed", "_Speed", 4.0}, {"Period", "_Period", 2000.0}};
}

MovingPlatform::MovingPlatform(int, com::tessary::engine::SceneActorPtr a, const rt::Dynamic&) : ActorScript(std::move(a)) {
    attributes.applyTo(*this);
}

void MovingPlatform::init() {
    auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    if (!self) return;
    self->setXVelocity(_Speed);
    std::weak_ptr<MovingPlatform> weak = std::static_pointer_cast<MovingPlatform>(this->self());
    // Tied to the actor: the timer ends when it goes.
    runPeriodically(_Period, rt::makeClosure("MovingPlatform.turn", 1, [weak](std::vector<rt::Dynamic>&) {
                        if (auto me = weak.lock()) me->turn();
                        return rt::Dynamic();
                    }),
                    actor);
}

void MovingPlatform::turn() {
    if (auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) self->setXVelocity(-self->getXVelocity());
}

namespace {

rt::Dynamic getMovingPlatform(int slot, rt::Object& self) {
    auto& o = static_cast<MovingPlatform&>(self);
    switch (slot) {
    case 0: return rt::ConvertOf<double>::to(o._Speed);
    case 1: return rt::ConvertOf<double>::to(o._Period);
    }
    return rt::Dynamic();
}

rt::Dynamic setMovingPlatform(int slot, rt::Object& self, const rt::Dynamic& value) {
    auto& o = static_cast<MovingPlatform&>(self);
    switch (slot) {
    case 0: return rt::assignField(o._Speed, value);
    case 1: return rt::assignField(o._Period, value);
    }
    return rt::Dynamic();
}

rt::Dynamic invokeMovingPlatform(int slot, rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto& o = static_cast<MovingPlatform&>(*self);
    switch (slot) {
    case 0: return rt::callMember(o, &MovingPlatform::init, args);
    case 1: return rt::callMember(o, &MovingPlatform::turn, args);
    }
    return rt::Dynamic();
}

constexpr rt::FieldDecl fieldsMovingPlatform[] = {{"_Speed", rt::ConvertOf<double>::type}, {"_Period", rt::ConvertOf<double>::type}};
constexpr rt::MethodDecl methodsMovingPlatform[] = {{"init", 0}, {"turn", 0}};

const bool registeredMovingPlatform =
    rt::ClassBuilder<MovingPlatform>("scripts.sample.MovingPlatform", "com.tessary.behavior.ActorScript")
        .constructor<int, com::tessary::engine::SceneActorPtr, rt::Dynamic>()
        .fieldTable(fieldsMovingPlatform, &getMovingPlatform, &setMovingPlatform)
        .methodTable(methodsMovingPlatform, &invokeMovingPlatform)
        .done();

}  // namespace

}  // namespace scripts::sample
