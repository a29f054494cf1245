/*
 * Runs pickups that shed sparkles on a timer and, where their table row says so, burst on contact.
 * The row found by actor type sets the period, the sparkle box and whether a contact listener is
 * added. The handlers are templates on the row number, gathered into arrays so that start can pick
 * them with a run-time index. A burst reads the script fields "_CanHit", "_Direction" and
 * "_Offset", creates its pieces and ends by scheduling the pickup's recycling.
 */
#include "scripts/mechanisms/Pickups.h"

#include "scripts/mechanisms/Once.h"
#include "scripts/support/OwnActor.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scripts::mechanisms {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSound;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.mechanisms.Pickups";
constexpr int TOP = 0;
constexpr int BOTTOM = 2;
// Pi / 180, from degrees to radians: 90 becomes about 1.5708.
constexpr double DEGREES = 0.01745329251994278;

struct Pickup {
    int type;
    int periodMs;
    int rightInset;  // the sparkle box's right bound: x + width - this
    bool bursts;
    bool sweeps;  // the doors' stars
};
constexpr Pickup pickups[] = {
    {492, 600, 3, true, true},
    {1291, 600, 4, true, false},
    {1057, 600, 4, true, false},
    {1081, 900, 4, false, false},
    // the world treasures
    {632, 600, 4, true, false},
    {764, 600, 4, true, false},
    {880, 600, 4, true, false},
};

// The burst's pieces in creation order; unset: left as creation made it.
struct Speed {
    std::optional<double> x, y;
};
// Four pieces fly along the axes at speed 6 and four diagonally at 3 by 5, about 5.83 in all, so
// the ring spreads almost evenly.
const Speed pieceSpeeds[] = {{-6, {}}, {6, {}}, {{}, -6}, {{}, 6}, {-3, -5}, {3, -5}, {3, 5}, {-3, 5}};

std::shared_ptr<Actor> own(Script& self) { return support::OwnActor::of(self); }

// A failed creation is traced here, so callers only have to skip a null result.
std::shared_ptr<Actor> make(int type, double x, double y, int layerOrder) {
    auto made = support::OwnActor::as(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, layerOrder));
    if (!made) RT_TRACE(kClass, "No actor of type " + std::to_string(type) + " was made.");
    return made;
}

template <std::size_t Row>
rt::Dynamic sparkle(Script& self, std::vector<rt::Dynamic>&) {
    if (auto pickup = own(self)) Pickups::sparkleAround(*pickup, pickups[Row].rightInset);
    return rt::Dynamic();
}

rt::Dynamic recycleOwn(Script& self, std::vector<rt::Dynamic>&) {
    ScriptActors::recycleActor(own(self));
    return rt::Dynamic();
}

// Half the piece's size is taken off to place it by its centre: a centre of 100, a width of 20 and
// dx 5 give x = 95. The size is known only once the piece exists, which is why burst makes pieces
// at 0, 0 and moves them here.
void centre(Actor& piece, double cx, double cy, double dx, double dy) {
    piece.setX(cx - piece.getWidth() / 2 + dx);
    piece.setY(cy - piece.getHeight() / 2 + dy);
}

template <std::size_t Row>
rt::Dynamic burst(Script& self, std::vector<rt::Dynamic>&) {
    // Without the latch, each further contact before the recycling would set off another burst.
    if (!Once::fire(self, "_CanHit")) return rt::Dynamic();
    auto pickup = own(self);
    if (!pickup) return rt::Dynamic();
    pickup->setAnimation("2");
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(Pickups::SOUND), Pickups::SOUND_CHANNEL);
    if (pickups[Row].sweeps) {
        // Reaches all live actors of these five types, whichever of them the scene holds; types
        // with no live actor are simply passed by.
        Once::eachLive({494, 652, 782, 920, 1200}, [](com::tessary::engine::SceneActor& a) {
            auto* door = dynamic_cast<Actor*>(&a);
            if (!door) return;
            door->setAnimation("2");
            door->shout("_customEvent_Stars", nullptr);
        });
    }
    if (auto flash = make(Pickups::FLASH, 0, 0, BOTTOM)) centre(*flash, pickup->getXCenter(), pickup->getYCenter(), 0, 0);
    // All the pieces start from one point, "_Offset" away from the pickup's centre in the angle
    // "_Direction": 0 degrees and an offset of 10 shift it by (10, 0).
    const double a = self.getFieldByName("_Direction").toFloat() * DEGREES;
    const double offset = self.getFieldByName("_Offset").toFloat();
    for (const Speed& speed : pieceSpeeds) {
        auto piece = make(Pickups::SPARKLE, 0, 0, BOTTOM);
        // One piece that could not be made does not stop the others.
        if (!piece) continue;
        centre(*piece, pickup->getXCenter(), pickup->getYCenter(), std::cos(a) * offset, std::sin(a) * offset);
        if (speed.x) piece->setXVelocity(*speed.x);
        if (speed.y) piece->setYVelocity(*speed.y);
    }
    // The pickup stays for RECYCLE_MS after bursting, which gives its animation "2" time to show.
    Script::runLater(Pickups::RECYCLE_MS, std::make_shared<ScriptHandler>("Pickups.recycle", 1, self, &recycleOwn, false), pickup);
    return rt::Dynamic();
}

// Expands to one function pointer per row, {&sparkle<0>, &sparkle<1>, ...}, so entry i belongs to
// pickups[i]. The length comes from the table, and a new row extends both arrays by itself.
template <std::size_t... Rows>
constexpr auto sparklers(std::index_sequence<Rows...>) {
    return std::array<ScriptHandler::Body, sizeof...(Rows)>{&sparkle<Rows>...};
}
template <std::size_t... Rows>
constexpr auto bursters(std::index_sequence<Rows...>) {
    return std::array<ScriptHandler::Body, sizeof...(Rows)>{&burst<Rows>...};
}
constexpr auto sparkles = sparklers(std::make_index_sequence<std::size(pickups)>());
constexpr auto bursts = bursters(std::make_index_sequence<std::size(pickups)>());

}  // namespace

void Pickups::sparkleAround(const Actor& around, int rightInset) {
    if (!around.isAlive()) return;
    const double x0 = around.getX();
    const double y0 = around.getY();
    // Truncation gives whole bounds: x0 = 50.5, a width of 32 and an inset of 4 draw x between 46
    // and 78. It goes toward zero, so a bound of -2.5 becomes -2.
    const int x = ScriptValues::randomInt(static_cast<int>(std::trunc(x0 - 4)), static_cast<int>(std::trunc(x0 + around.getWidth() - rightInset)));
    const int y = ScriptValues::randomInt(static_cast<int>(std::trunc(y0 - 4)), static_cast<int>(std::trunc(y0 + around.getHeight())));
    if (auto piece = make(Pickups::SPARKLE, x, y, TOP)) piece->setAnimation("1");
}

void Pickups::start(Script& self, int actorTypeID) {
    for (std::size_t row = 0; row < std::size(pickups); ++row) {
        const Pickup& p = pickups[row];
        if (p.type != actorTypeID) continue;
        auto pickup = own(self);
        if (pickup) pickup->moveDown();
        Script::runPeriodically(p.periodMs, std::make_shared<ScriptHandler>("Pickups.sparkle", 1, self, sparkles[row], false), pickup);
        // Rows that do not burst, such as type 1081, get the timer alone and ignore contacts here.
        if (p.bursts) self.addCollisionListener(pickup, std::make_shared<ScriptHandler>("Pickups.burst", 2, self, bursts[row], true));
        return;
    }
    RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no sparkling pickup.");
}

}  // namespace scripts::mechanisms
