/*
 * Runs the title and the two menu pages from constant tables. Showing a page walks the marker
 * table first, making an actor for each row of that scene whose progress entry is complete, then
 * the page table, which decides whether the run counters are zeroed and where going back leads.
 * The title path recentres the camera and leaves its clean-up to a short timer.
 */
#include "scripts/front/WorldSelect.h"

#include "scripts/front/FrontActors.h"
#include "scripts/front/PageControls.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/SceneCamera.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "runtime/Function.h"

#include <vector>

namespace scripts::front {

namespace {

using com::tessary::behavior::Script;

// Treasures shown on a page, in the order they are made.
struct Marker {
    int scene;
    // Key handed to GameAttributes::hasCompleted; the actor made is `type`, not this number.
    int marker;
    int type;
    double x;
    double y;
    int layerOrder;
    const char* animation;
};
constexpr Marker markers[] = {
    {20, 101, 632, 85, 131, Script::BACK, nullptr},  {20, 102, 764, 135, 131, Script::BACK, nullptr},
    {20, 103, 880, 185, 131, Script::BACK, nullptr}, {20, 104, 1057, 227, 138, Script::FRONT, nullptr},
    {20, 201, 646, 101, 131, Script::BACK, "2"},     {20, 202, 665, 151, 131, Script::BACK, "2"},
    {20, 203, 667, 201, 131, Script::BACK, "2"},     {20, 204, 669, 251, 131, Script::BACK, "2"},
    {95, 105, 1291, 93, 131, Script::BACK, nullptr},
};

// "Esc" goes back one page; only the first page resets a timed run's counters.
struct Page {
    int scene;
    int back;
    bool resetsRun;
};
constexpr Page pages[] = {{20, 2, true}, {95, 20, false}};

// Types the title's data may place besides its menu.
constexpr int strayTypes[] = {492, 561, 1089, 557, 555, 553};

// Takes an argument list it does not use because the function wrapper given to the timer calls it
// in that form.
rt::Dynamic clearStrays(std::vector<rt::Dynamic>&) {
    for (int type : strayTypes) {
        support::LiveActors::ofType(type, [](const com::tessary::engine::SceneActorPtr& actor) {
            com::tessary::behavior::ScriptActors::recycleActor(actor);
        });
    }
    return {};
}

}  // namespace

void WorldSelect::clearTitle(Script&, int) {
    support::SceneCamera::centre();
    // The clearing happens 5 ms after this call, not within it. No actor is passed, so the timer
    // is not tied to one.
    Script::runLater(5, rt::makeFunction("WorldSelect.clearStrays", 1, &clearStrays), nullptr);
}

void WorldSelect::showPage(Script& self, int sceneID) {
    using com::tessary::behavior::ScriptSaving;
    support::SceneCamera::centre();
    for (const Marker& m : markers) {
        // With only 103 completed, scene 20 makes a single actor of type 880 at (185, 131).
        if (m.scene == sceneID && support::GameAttributes::hasCompleted(m.marker)) FrontActors::create(m.type, m.x, m.y, m.layerOrder, m.animation);
    }
    for (const Page& page : pages) {
        // A scene without a row gets no listeners and keeps its counters, though the camera has
        // been centred by then.
        if (page.scene != sceneID) continue;
        if (page.resetsRun) {
            ScriptSaving::setGameAttribute("Time Counter", rt::Dynamic(0));
            ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(0));
            ScriptSaving::setGameAttribute("Time Trial Mode", rt::Dynamic(0));
        }
        PageControls::listenForFullScreen(self);
        PageControls::listenForBack(self, page.back);
    }
}

}  // namespace scripts::front
