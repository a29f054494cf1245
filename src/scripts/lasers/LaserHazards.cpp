#include "scripts/generated/Design_507_507_ElectricBallMovement.h"
#include "scripts/generated/Design_544_544_LaserShotMovement.h"
#include "scripts/generated/Design_554_554_LaserShooterCannonBehavior.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "scripts/support/ScriptHandler.h"

#include <memory>
#include <string>
#include <vector>

// The laser cannon, its shots and the electric ball. The shot and the ball
// fly along one of four directions (0 up, 1 down, 2 left, anything else
// right) at a constant speed; both read the one direction rule below.
// The cannon's timers and the shot's belong to their actors, so they
// pause and end with them.

namespace scripts {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSound;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

constexpr int PLAYERS_GROUP = 0;
constexpr int SHOT = 977;
constexpr int MARKER = 910;
constexpr int SHOT_SOUND = 989;
constexpr int SHOT_CHANNEL = 3;
constexpr double CHARGE_TIME = 800;  // ms from "2" to the shot
constexpr double ARM_TIME = 100;     // ms before mirrors see a new shot
constexpr double REARM_TIME = 200;   // ms mirrors (or walls) are ignored after one
constexpr double VANISH_TIME = 100;  // ms a hit shot lingers unseen

const std::string RESTING = "1";
const std::string CHARGING = "2";

// ---- the direction rule ----

struct Heading {
    const std::string* animation;
    double xSign;  // of "X-Speed"
    double ySign;  // of "Y-Speed"
    bool yFirst;   // which velocity is set first
};

const std::string UP = "Up", DOWN = "Down", LEFT = "Left", RIGHT = "Right";
const Heading HEADINGS[] = {
    {&UP, 0, -1, true},
    {&DOWN, 0, 1, true},
    {&LEFT, -1, 0, false},
    {&RIGHT, 1, 0, false},
};

constexpr int RIGHTWARD = 3;

// 0, 1 and 2 exactly; any other value (3, 2.5, -1) is right.
const Heading& headingOf(double direction) {
    if (direction == 0) return HEADINGS[0];
    if (direction == 1) return HEADINGS[1];
    if (direction == 2) return HEADINGS[2];
    return HEADINGS[RIGHTWARD];
}

Actor* actorOf(const com::tessary::engine::SceneActorPtr& a) { return dynamic_cast<Actor*>(a.get()); }

void setVelocity(Actor& self, const Heading& h, double xSpeed, double ySpeed) {
    const double vx = h.xSign * xSpeed, vy = h.ySign * ySpeed;
    if (h.yFirst) {
        self.setYVelocity(vy);
        self.setXVelocity(vx);
    } else {
        self.setXVelocity(vx);
        self.setYVelocity(vy);
    }
}

// The shot's move: its animation, then both velocities.
void steer(Actor& self, double direction, double xSpeed, double ySpeed) {
    const Heading& h = headingOf(direction);
    self.setAnimation(*h.animation);
    setVelocity(self, h, xSpeed, ySpeed);
}

// ---- mirrors ----

enum class Place { TopLeft, FourAbove };
struct Turn {
    int mirror;
    int in;  // -1: anything but 0, 1 and 2
    int out;
    Place place;
};
constexpr Turn TURNS[] = {
    {966, 1, 3, Place::TopLeft}, {966, 2, 0, Place::TopLeft}, {968, 2, 1, Place::TopLeft}, {968, 0, 3, Place::TopLeft},
    {970, 3, 1, Place::TopLeft}, {970, 0, 2, Place::TopLeft}, {972, 1, 2, Place::TopLeft}, {972, -1, 0, Place::FourAbove},
};

const Turn* turnOf(int mirror, double direction) {
    const bool rightward = direction != 0 && direction != 1 && direction != 2;
    for (const Turn& t : TURNS) {
        if (t.mirror != mirror) continue;
        if (t.in < 0 ? rightward : direction == t.in) return &t;
    }
    return nullptr;
}

// The other party of a contact, when it is `wanted` (a group or a type).
std::shared_ptr<Actor> touching(const std::vector<rt::Dynamic>& args, const rt::Dynamic& wanted) {
    auto collision = args.empty() ? nullptr : args[0].as<Collision>();
    if (!collision) return nullptr;
    auto other = std::dynamic_pointer_cast<Actor>(collision->otherActor.lock());
    if (!other || !ScriptActors::sameAsAny(wanted, rt::Dynamic(other->getType()), rt::Dynamic(other->getGroup()))) return nullptr;
    return other;
}

// A marker (910) on the front layer centred on (x, y); none when the
// content lacks the type.
void placeMarker(double x, double y) {
    auto marker = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(MARKER), 0, 0, Script::FRONT));
    if (!marker) return;
    marker->setX(x - marker->getWidth() * 0.5);
    marker->setY(y - marker->getHeight() * 0.5);
}

}  // namespace

// ---- the cannon ----

void Design_554_554_LaserShooterCannonBehavior::init() {
    if (auto* self = actorOf(actor)) self->shout("_customEvent_Shoot", nullptr);
}

void Design_554_554_LaserShooterCannonBehavior::_customEvent_Shoot() {
    auto* self = actorOf(actor);
    if (!self) return;
    self->setAnimation(CHARGING);
    runLater(CHARGE_TIME, ScriptHandler::timer<&Design_554_554_LaserShooterCannonBehavior::fire>(*this, "LaserCannon.fire"), actor);
}

rt::Dynamic Design_554_554_LaserShooterCannonBehavior::fire(std::vector<rt::Dynamic>&) {
    auto* self = actorOf(actor);
    if (!self) return rt::Dynamic();
    self->setAnimation(RESTING);
    // Without the shot's type the cannon still sounds and keeps its rhythm.
    if (auto shot = std::dynamic_pointer_cast<Actor>(
            ScriptActors::createRecycledActor(ScriptActors::getActorType(SHOT), self->getX() + 16, self->getY(), Script::FRONT)))
        shot->shout("_customEvent_Right", nullptr);
    placeMarker(self->getXCenter() + 12, self->getYCenter());
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(SHOT_SOUND), SHOT_CHANNEL);
    runLater(_ShootTime * 1000, ScriptHandler::timer<&Design_554_554_LaserShooterCannonBehavior::recharge>(*this, "LaserCannon.recharge"),
             actor);
    return rt::Dynamic();
}

rt::Dynamic Design_554_554_LaserShooterCannonBehavior::recharge(std::vector<rt::Dynamic>&) {
    // A shout skips a disabled behaviour: disabling ends the cycle here.
    if (auto* self = actorOf(actor)) self->shout("_customEvent_Shoot", nullptr);
    return rt::Dynamic();
}

// ---- the shot ----

void Design_544_544_LaserShotMovement::init() {
    using Self = Design_544_544_LaserShotMovement;
    if (auto* self = actorOf(actor)) steer(*self, _Direction, _XSpeed, _YSpeed);
    runLater(ARM_TIME, ScriptHandler::timer<&Self::arm>(*this, "LaserShot.arm"), actor);
    addCollisionListener(actor, ScriptHandler::listener<&Self::playerTouched>(*this, "LaserShot.playerTouched"));
    addCollisionListener(actor, ScriptHandler::listener<&Self::mirror966>(*this, "LaserShot.mirror966"));
    addCollisionListener(actor, ScriptHandler::listener<&Self::mirror968>(*this, "LaserShot.mirror968"));
    addCollisionListener(actor, ScriptHandler::listener<&Self::mirror970>(*this, "LaserShot.mirror970"));
    addCollisionListener(actor, ScriptHandler::listener<&Self::mirror972>(*this, "LaserShot.mirror972"));
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Self::fly>(*this, "LaserShot.fly"));
}

void Design_544_544_LaserShotMovement::_customEvent_Right() {
    _Direction = RIGHTWARD;
    if (auto* self = actorOf(actor)) steer(*self, _Direction, _XSpeed, _YSpeed);
}

rt::Dynamic Design_544_544_LaserShotMovement::arm(std::vector<rt::Dynamic>&) {
    _CanHit = true;
    return rt::Dynamic();
}

rt::Dynamic Design_544_544_LaserShotMovement::fly(std::vector<rt::Dynamic>&) {
    // Whatever stopped it in the last step, it goes on where it points.
    if (auto* self = actorOf(actor)) steer(*self, _Direction, _XSpeed, _YSpeed);
    return rt::Dynamic();
}

rt::Dynamic Design_544_544_LaserShotMovement::playerTouched(std::vector<rt::Dynamic>& args) {
    // "Can Hit?" is only for mirrors: an unarmed shot still hits.
    if (_Hit || !touching(args, rt::Dynamic(ScriptActors::getActorGroup(PLAYERS_GROUP)))) return rt::Dynamic();
    auto* self = actorOf(actor);
    if (!self) return rt::Dynamic();
    _Hit = true;
    self->setXVelocity(0);
    self->setYVelocity(0);
    placeMarker(self->getXCenter(), self->getYCenter() + 6);
    // Unseen, it keeps flying (and turning) until it goes.
    self->disableActorDrawing();
    runLater(VANISH_TIME, ScriptHandler::timer<&Design_544_544_LaserShotMovement::vanish>(*this, "LaserShot.vanish"), actor);
    return rt::Dynamic();
}

rt::Dynamic Design_544_544_LaserShotMovement::vanish(std::vector<rt::Dynamic>&) {
    ScriptActors::recycleActor(std::dynamic_pointer_cast<Actor>(actor));
    return rt::Dynamic();
}

rt::Dynamic Design_544_544_LaserShotMovement::mirror966(std::vector<rt::Dynamic>& args) {
    mirrorTouched(args, 966);
    return rt::Dynamic();
}
rt::Dynamic Design_544_544_LaserShotMovement::mirror968(std::vector<rt::Dynamic>& args) {
    mirrorTouched(args, 968);
    return rt::Dynamic();
}
rt::Dynamic Design_544_544_LaserShotMovement::mirror970(std::vector<rt::Dynamic>& args) {
    mirrorTouched(args, 970);
    return rt::Dynamic();
}
rt::Dynamic Design_544_544_LaserShotMovement::mirror972(std::vector<rt::Dynamic>& args) {
    mirrorTouched(args, 972);
    return rt::Dynamic();
}

void Design_544_544_LaserShotMovement::mirrorTouched(const std::vector<rt::Dynamic>& args, int mirrorType) {
    if (!_CanHit) return;
    auto type = ScriptActors::getActorType(mirrorType);
    // A type the content lacks meets nothing.
    if (!type || !touching(args, rt::Dynamic(type))) return;
    auto* self = actorOf(actor);
    if (!self) return;
    _CanHit = false;
    self->setXVelocity(0);
    self->setYVelocity(0);
    // The engine's other party of the contact being handled: the mirror.
    auto mirror = std::dynamic_pointer_cast<Actor>(Actor::getLastCollidedActor());
    const Turn* turn = mirror && mirror->isAlive() ? turnOf(mirrorType, _Direction) : nullptr;
    if (turn && turn->place == Place::FourAbove) {
        steer(*self, turn->out, _XSpeed, _YSpeed);
        self->setX(mirror->getX());
        self->setY(mirror->getY() - 4);
        _Direction = turn->out;
    } else if (turn) {
        _Direction = turn->out;
        steer(*self, _Direction, _XSpeed, _YSpeed);
        self->setX(mirror->getX());
        self->setY(mirror->getY());
    }
    // No turn: it stands for the rest of this step and goes on through.
    // Every contact arms a timer: one handler serves them all.
    if (!rearm_) rearm_ = ScriptHandler::timer<&Design_544_544_LaserShotMovement::arm>(*this, "LaserShot.rearm");
    runLater(REARM_TIME, rearm_, actor);
}

// ---- the electric ball ----

void Design_507_507_ElectricBallMovement::init() {
    using Self = Design_507_507_ElectricBallMovement;
    if (auto* self = actorOf(actor)) setVelocity(*self, headingOf(_Direction), _XSpeed, _YSpeed);
    addCollisionListener(actor, ScriptHandler::listener<&Self::bounce>(*this, "ElectricBall.bounce"));
    addCollisionListener(actor, ScriptHandler::listener<&Self::playerTouched>(*this, "ElectricBall.playerTouched"));
}

rt::Dynamic Design_507_507_ElectricBallMovement::bounce(std::vector<rt::Dynamic>& args) {
    if (!_CanHit) return rt::Dynamic();
    auto collision = args.empty() ? nullptr : args[0].as<Collision>();
    auto* self = actorOf(actor);
    if (!collision || !self) return rt::Dynamic();
    _CanHit = false;
    // Each side that holds overrides the one before: left, right, top, bottom.
    if (collision->thisFromLeft) {
        _Direction = 3;
        self->setXVelocity(_XSpeed);
        self->setYVelocity(0);
    }
    if (collision->thisFromRight) {
        _Direction = 2;
        self->setXVelocity(-_XSpeed);
        self->setYVelocity(0);
    }
    if (collision->thisFromTop) {
        _Direction = 1;
        self->setYVelocity(_YSpeed);
        self->setXVelocity(0);
    }
    if (collision->thisFromBottom) {
        _Direction = 0;
        self->setYVelocity(-_YSpeed);
        self->setXVelocity(0);
    }
    // A contact on no side still uses the bounce up.
    runLater(REARM_TIME, ScriptHandler::timer<&Design_507_507_ElectricBallMovement::arm>(*this, "ElectricBall.arm"), actor);
    return rt::Dynamic();
}

rt::Dynamic Design_507_507_ElectricBallMovement::arm(std::vector<rt::Dynamic>&) {
    _CanHit = true;
    return rt::Dynamic();
}

rt::Dynamic Design_507_507_ElectricBallMovement::playerTouched(std::vector<rt::Dynamic>& args) {
    if (_Hit || !touching(args, rt::Dynamic(ScriptActors::getActorGroup(PLAYERS_GROUP)))) return rt::Dynamic();
    auto* self = actorOf(actor);
    if (!self) return rt::Dynamic();
    _Hit = true;
    self->setXVelocity(0);
    self->setYVelocity(0);
    return rt::Dynamic();
}

}  // namespace scripts
