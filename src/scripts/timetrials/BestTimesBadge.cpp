#include "scripts/generated/Design_625_625_BestTimesBadgeBehavior.h"

#include "com/tessary/behavior/ScriptResources.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/graphics/G.h"
#include "scripts/generated/Design_620_620_TimeCount.h"
#include "scripts/support/ScriptHandler.h"
#include "scripts/timetrials/HudText.h"

#include <string>

// The best-times badge, an actor behaviour: one world's time-trial record
// (its best time and the deaths of that run), read again every frame, so a
// record set while the badge is shown appears at once.

namespace scripts {

using com::tessary::behavior::ScriptResources;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptValues;
using support::ScriptHandler;
using timetrials::HudText;
using Self = Design_625_625_BestTimesBadgeBehavior;

namespace {

constexpr int BADGE_FONT = 1122;
constexpr const char* WORLDS[] = {"Grass", "Water", "Fire", "Golden", "World Tour", "Sand"};

}  // namespace

void Self::init() { addWhenDrawingListener(nullptr, ScriptHandler::listener<&Self::draw>(*this, "BestTimesBadge.draw", 4)); }

rt::Dynamic Self::draw(std::vector<rt::Dynamic>& args) {
    const auto g = args.empty() ? nullptr : args[0].as<com::tessary::graphics::G>();
    if (!g) return rt::Dynamic();
    g->setFont(ScriptResources::getFont(BADGE_FONT));
    for (int temple = 1; temple <= 6; ++temple) {
        if (_TemleNumber != temple) continue;
        const std::string world = WORLDS[temple - 1];
        const double t = ScriptValues::asNumber(ScriptSaving::getGameAttribute("Best Time " + world));
        const double d = ScriptValues::asNumber(ScriptSaving::getGameAttribute("Least Deaths " + world));
        HudText::draw(*g, Design_620_620_TimeCount::formatTime(t, ":", ":"), t > 6000 ? 106 : t > 600 ? 114 : 122, 6);
        HudText::draw(*g, HudText::number(d), d > 99 ? 154 : d > 9 ? 162 : 170, 25);
        return rt::Dynamic();
    }
    return rt::Dynamic();
}

}  // namespace scripts
