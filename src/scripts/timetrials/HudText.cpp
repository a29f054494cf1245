/*
 * Draws time-trial texts and formats their numbers; the single watcher, shared by all callers, is
 * told of a text before it is drawn, and setting another replaces it.
 */
#include "scripts/timetrials/HudText.h"

#include "com/tessary/graphics/G.h"

#include <cstdio>
#include <utility>

namespace scripts::timetrials {

void HudText::draw(com::tessary::graphics::G& g, const std::string& text, double x, double y) {
    if (watcher_) watcher_(text, x, y);
    g.drawString(text, x, y);
}

std::string HudText::number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

void HudText::watch(Watcher watcher) { watcher_ = std::move(watcher); }

}  // namespace scripts::timetrials
