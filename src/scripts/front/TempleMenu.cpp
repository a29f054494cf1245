/*
 * Creates, places and moves the menu cursor without keeping a pointer to it. The cursor and the
 * entries' actors are looked up by type on each call, so a screen first has `follow` fill its
 * coordinate pair and then hands that pair to `moveCursors`.
 */
#include "scripts/front/TempleMenu.h"

#include "scripts/front/FrontActors.h"
#include "scripts/support/LiveActors.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"

#include <memory>

namespace scripts::front {

namespace {

using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;

// Live objects of the type that are not an Actor are skipped by the cast.
void eachOf(int type, const auto& action) {
    support::LiveActors::ofType(type, [&](const com::tessary::engine::SceneActorPtr& a) {
        if (auto actor = std::dynamic_pointer_cast<com::tessary::models::Actor>(a)) action(*actor);
    });
}

}  // namespace

void TempleMenu::createCursor() {
    if (ActorPtr cursor = FrontActors::create(CURSOR, 64, 80, com::tessary::behavior::Script::FRONT)) {
        cursor->anchorToScreen();
        cursor->moveToTop();
    }
}

void TempleMenu::follow(int type, Place place, double& x, double& y) {
    eachOf(type, [&](com::tessary::models::Actor& actor) {
        switch (place) {
        case Place::Centre:
            x = actor.getXCenter();
            y = actor.getYCenter();
            break;
        case Place::OnScreen:
            // An actor at (100, 40) on screen gives (132, 104).
            x = actor.getScreenX() + 32;
            y = actor.getScreenY() + 64;
            break;
        case Place::CentreOffset:
            x = actor.getXCenter() + 16;
            y = actor.getYCenter() + 8;
            break;
        }
    });
}

void TempleMenu::moveCursors(double x, double y) {
    // With no live cursor this does nothing.
    eachOf(CURSOR, [&](com::tessary::models::Actor& cursor) {
        cursor.setX(x);
        cursor.setY(y);
    });
}

}  // namespace scripts::front
