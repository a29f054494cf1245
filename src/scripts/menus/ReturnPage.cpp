/*
 * Runs a page with a single choice. init creates the cursor and registers the listeners, follow
 * passes the entry's place to the cursor through _BackX and _BackY, and back leaves the page.
 */
#include "scripts/generated/SceneEvents_22.h"

#include "scripts/front/FrontActors.h"
#include "scripts/menus/MenuActions.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/SceneCamera.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"

// The page of the title's third entry: a cursor kept beside its one return
// entry every drawn frame, and "Enter", "Space" or "Esc" let go returns to
// the title.

namespace scripts {

using support::ScriptHandler;

namespace {

constexpr int CURSOR = 1182;
constexpr int RETURN_ENTRY = 565;
constexpr int TITLE = 2;

}  // namespace

void SceneEvents_22::init() {
    support::SceneCamera::centre();
    // The place 0, 0 is provisional: follow sets the real one when it first runs.
    if (auto cursor = front::FrontActors::create(CURSOR, 0, 0, FRONT)) cursor->anchorToScreen();
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&SceneEvents_22::follow>(*this, "SceneEvents_22.follow", 4));
    for (const char* key : {"Enter", "Space", "Esc"}) {
        addKeyStateListener(key, ScriptHandler::listener<&SceneEvents_22::back>(*this, "SceneEvents_22.back", 3));
    }
}

rt::Dynamic SceneEvents_22::follow(std::vector<rt::Dynamic>&) {
    // The entry is read before the cursor is moved, so the cursor uses this frame's place. With an
    // entry at 100, 200 it goes to 128, 212. Without a live entry the last stored place stays in
    // use.
    support::LiveActors::ofType(RETURN_ENTRY, [this](const com::tessary::engine::SceneActorPtr& actor) {
        if (auto entry = menus::MenuActions::asActor(actor)) {
            _BackX = entry->getX() + 28;
            _BackY = entry->getY() + 12;
        }
    });
    support::LiveActors::ofType(CURSOR, [this](const com::tessary::engine::SceneActorPtr& actor) {
        if (auto cursor = menus::MenuActions::asActor(actor)) {
            cursor->setX(_BackX);
            cursor->setY(_BackY);
            cursor->setAnimation("2");
        }
    });
    return {};
}

rt::Dynamic SceneEvents_22::back(std::vector<rt::Dynamic>& args) {
    // The second argument is the release. The test for a running transition keeps another key from
    // starting the switch twice.
    if (!args[1].toBool() || com::tessary::behavior::ScriptScenes::isTransitioning()) return {};
    menus::MenuActions::sound(menus::MenuActions::CLICK_SOUND, 2);
    menus::MenuActions::switchTo(TITLE, 0.5, 0.5);
    return {};
}

}  // namespace scripts
