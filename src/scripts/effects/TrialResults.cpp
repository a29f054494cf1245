#include "scripts/generated/ActorEvents_1109.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptResources.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/utils/Utils.h"
#include "framework/store/Steam.h"
#include "runtime/Array.h"
#include "scripts/generated/Design_620_620_TimeCount.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/ScriptHandler.h"
#include "scripts/timetrials/HudText.h"

#include <cmath>
#include <string>

// The results panel of a time trial, made in the result scene when a
// world's run ends: it keeps the world's record (the best time and the
// deaths of the run that set it), lists the world's speed-run entry, tells
// the store when it is wanted and running, saves the slot a moment later
// and draws the run's time and deaths every frame.

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptResources;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptValues;
using support::GameAttributes;
using support::ScriptHandler;
using timetrials::HudText;
using Self = ActorEvents_1109;

namespace {

struct World {
    int mode;
    const char* bestTime;
    const char* leastDeaths;
    const char* board;
    const char* entry;
    const char* achievement;
};

constexpr World worlds[] = {
    {1, "Best Time Grass", "Least Deaths Grass", "Grass Leaderboard", "GrassSpeedrun", "grass_speedrun"},
    {2, "Best Time Water", "Least Deaths Water", "Water Leaderboard", "WaterSpeedrun", "water_speedrun"},
    {3, "Best Time Fire", "Least Deaths Fire", "Fire Leaderboard", "FireSpeedrun", "fire_speedrun"},
    {4, "Best Time Golden", "Least Deaths Golden", "Golden Leaderboard", "GoldenSpeedrun", "golden_speedrun"},
    {5, "Best Time World Tour", "Least Deaths World Tour", "World Leaderboard", "WorldSpeedrun", "world_speedrun"},
    {6, "Best Time Sand", "Least Deaths Sand", "Sand Leaderboard", "SandSpeedrun", "sand_speedrun"},
};

constexpr int CONFETTI = 1130, FONT = 1122;
constexpr double CONFETTI_X = 260, CONFETTI_Y = 56;
constexpr double SAVE_DELAY = 100;  // milliseconds

// Values from a save slot are outside input: missing or unreadable is 0.
double number(const char* name) {
    const rt::Dynamic value = ScriptSaving::getGameAttribute(name);
    if (value.isNull()) return 0;
    const double n = ScriptValues::asNumber(value);
    return std::isnan(n) ? 0 : n;
}

const World* worldOfMode() {
    const double m = number("Time Trial Mode");
    for (const World& w : worlds) {
        if (w.mode == m) return &w;
    }
    return nullptr;
}

bool storeOn() { return GameAttributes::isSet("Steamworks On") && fw::Steam::isSteamRunning(); }

}  // namespace

void Self::init() {
    if (const World* w = worldOfMode()) {
        const double best = number(w->bestTime);
        const double time = number("Time Counter");
        if (best == 0 || best > time) {
            ScriptActors::createRecycledActor(ScriptActors::getActorType(CONFETTI), CONFETTI_X, CONFETTI_Y, FRONT);
            ScriptSaving::setGameAttribute(w->bestTime, rt::Dynamic(time));
            ScriptSaving::setGameAttribute(w->leastDeaths, rt::Dynamic(number("Death Counter")));
            if (storeOn()) fw::Steam::uploadScore(w->board, time);
        }
        // An older or damaged slot may hold no list here: a fresh one
        // takes the entry rather than the entry being lost.
        rt::ArrayPtr entries = ScriptSaving::getGameAttribute("Achievements List").asArray();
        if (!entries) {
            entries = rt::Array::make();
            ScriptSaving::setGameAttribute("Achievements List", rt::Dynamic(entries));
        }
        if (!com::tessary::utils::Utils::contains(entries, rt::Dynamic(w->entry))) entries->push(rt::Dynamic(w->entry));
        if (storeOn()) fw::Steam::setAchievement(w->achievement);
        runLater(SAVE_DELAY, ScriptHandler::timer<&Self::save>(*this, "TrialResults.save"), actor);
    }
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Self::draw>(*this, "TrialResults.draw", 4));
}

rt::Dynamic Self::save(std::vector<rt::Dynamic>&) {
    ScriptSaving::saveGame("mySave", ScriptHandler::timer<&Self::saved>(*this, "TrialResults.saved"));
    return rt::Dynamic();
}

// A failed save is traced by the save itself; nothing is retried.
rt::Dynamic Self::saved(std::vector<rt::Dynamic>&) { return rt::Dynamic(); }

rt::Dynamic Self::draw(std::vector<rt::Dynamic>& args) {
    const auto g = args.empty() ? nullptr : args[0].as<com::tessary::graphics::G>();
    if (!g) return rt::Dynamic();
    g->setFont(ScriptResources::getFont(FONT));
    const double t = number("Time Counter");
    const double d = number("Death Counter");
    HudText::draw(*g, Design_620_620_TimeCount::formatTime(t, ":", ":"), t > 6000 ? 106 : t > 600 ? 114 : 122, 6);
    HudText::draw(*g, HudText::number(d), d > 99 ? 154 : d > 9 ? 162 : 170, 25);
    return rt::Dynamic();
}

}  // namespace scripts
