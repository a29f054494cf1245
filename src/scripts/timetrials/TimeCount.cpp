/*
 * Runs a time trial's clock from scene start to saved result. Set-up loads the starting time from
 * a single attribute or a list entry, as _SaveOptions says; after that each update moves _Time and
 * may save it, and each frame draws it. Messages stop or continue the clock, show or remove its
 * background and trigger a save. Loading, comparing and saving share listPosition and listUsable_,
 * so a list found unusable at set-up is left alone for the rest of the scene.
 */
#include "scripts/generated/Design_620_620_TimeCount.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptResources.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/graphics/G.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/Font.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "scripts/support/ScriptHandler.h"
#include "scripts/timetrials/HudText.h"

#include <cmath>
#include <memory>
#include <string>

// The level timer of a time trial, a scene behaviour named "Time Count":
// it counts engine steps (0.01 s each) while not stopped, carries the time
// through a game attribute from level to level, draws the time and the
// death count at the top left, and holds the run at 59999 seconds. Outside
// a time trial it switches itself off when the scene starts.

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptResources;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptValues;
using support::ScriptHandler;
using timetrials::HudText;
using Self = Design_620_620_TimeCount;

namespace {

constexpr const char* TRACE_CLASS = "scripts.Design_620_620_TimeCount";
constexpr const char* SELF_NAME = "Time Count";
constexpr int DEATH_PANEL = 1126;
// Shown as 999:59:00, the last full second before the minutes would need a fourth digit.
constexpr double TIME_CAP = 59999;
constexpr double STEP = 0.01;

double number(const rt::Dynamic& value) { return ScriptValues::asNumber(value); }

// Absent stays absent: only a present value is capped.
bool above(const char* attribute, double limit) {
    const rt::Dynamic value = ScriptSaving::getGameAttribute(attribute);
    return !value.isNull() && number(value) > limit;
}

void trace(const std::string& text) {
    RT_TRACE(TRACE_CLASS, "Scene " + std::to_string(ScriptScenes::getCurrentScene()) + ": " + text);
}

}  // namespace

// ---- the time format ----

std::string Self::formatTime(double t, const std::string& s1, const std::string& s2) {
    // NaN or infinity would make the cast to int below undefined, so both are shown as zero time.
    if (!std::isfinite(t)) t = 0;
    // With t = 75.25 the minutes are 1 and 15.25 seconds remain, giving tens 1, units 15 - 10 = 5
    // and hundredths 25: "1:15:25" with ":" for both separators.
    const double minutes = std::floor(t / 60);
    const double tens = std::floor(std::fmod(t, 60) / 10);
    const double units = std::floor(std::fmod(t, 60)) - 10 * tens;
    const double hundredths = std::floor((t - std::floor(t)) * 100);
    const int n = static_cast<int>(hundredths);
    // The hundredths go out digit by digit to keep a leading zero: 5 becomes "05".
    return HudText::number(minutes) + s1 + HudText::number(tens) + HudText::number(units) + s2 + std::to_string(n / 10) +
           std::to_string(n % 10);
}

rt::Dynamic Self::_customBlock_FormatTimer(const rt::Dynamic& a0, const rt::Dynamic& a1, const rt::Dynamic& a2) {
    return rt::Dynamic(formatTime(number(a0), a1.isNull() ? std::string() : a1.toString(), a2.isNull() ? std::string() : a2.toString()));
}

// ---- set-up ----

void Self::init() {
    const rt::Dynamic mode = ScriptSaving::getGameAttribute("Time Trial Mode");
    // Written as a negated >= so that a mode of NaN also switches the timer off.
    if (mode.isNull() || !(number(mode) >= 1)) {
        disableThisBehavior();
    } else {
        if (!StopTimer) _customEvent_CreateBackground();
        if (_SaveOptions == "Single Time" && _Load) _Time = number(ScriptSaving::getGameAttribute(_SaveGameAttribute));
        if (_SaveOptions == "List Index") {
            const rt::Dynamic held = ScriptSaving::getGameAttribute(_SaveGameAttribute);
            if (!held.asArray()) {
                listUsable_ = false;
                trace("\"Save Game Attribute\" \"" + _SaveGameAttribute + "\" holds no list; the time is neither loaded nor saved");
            } else if (listPosition() < 0) {
                // Once this is false, storedValue gives null and _customEvent_SaveTime returns
                // early, so no entry is read or overwritten by mistake.
                listUsable_ = false;
                trace("\"Index\" " + HudText::number(_Index) + " is no list position; the time is neither loaded nor saved");
            } else {
                // Written by name through the scene; if that reaches no behaviour called "Time
                // Count", the field is still null and is set directly below.
                setValueForScene(SELF_NAME, "_SaveList", held);
                if (!_SaveList) _SaveList = held.asArray();  // attached under another name
                if (_Load) {
                    const long long at = listPosition();
                    if (at >= 0) _Time = number(_SaveList->get(static_cast<int>(at)));
                }
            }
        }
        // Taken after the load, so it holds the time this level began with, not the field's
        // default.
        _InitialTime = _Time;
        // A run that arrives over the cap is stopped before its first step. Writing back exactly
        // 59999 makes the strict comparison false from then on.
        if (above("Time Counter", TIME_CAP)) {
            shoutToScene("_customEvent_InterruptTimer", rt::Array::make());
            ScriptSaving::setGameAttribute("Time Counter", rt::Dynamic(static_cast<int>(TIME_CAP)));
        }
        if (auto panel = ScriptActors::createRecycledActor(ScriptActors::getActorType(DEATH_PANEL), 0, 12, FRONT)) {
            if (auto a = std::dynamic_pointer_cast<com::tessary::models::Actor>(panel)) a->anchorToScreen();
        } else {
            trace("no actor of type " + std::to_string(DEATH_PANEL) + " was created");
        }
    }
    // Added even when the behaviour has just been disabled; these are guarded handlers, so they do
    // nothing while it stays that way.
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Self::update>(*this, "TimeCount.update", 2));
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Self::draw>(*this, "TimeCount.draw", 4));
}

long long Self::listPosition() const {
    const double at = std::trunc(_Index);
    if (!std::isfinite(at) || at < 0 || at > 1e9) return -1;
    return static_cast<long long>(at);
}

// ---- messages ----

void Self::_customEvent_InterruptTimer() { StopTimer = true; }

void Self::_customEvent_ContinueTimer() { StopTimer = false; }

void Self::_customEvent_SaveTime() {
    if (_SaveOptions == "Single Time") {
        ScriptSaving::setGameAttribute(_SaveGameAttribute, rt::Dynamic(_Time));
    } else if (_SaveOptions == "List Index") {
        if (!listUsable_ || !_SaveList) return;
        // Worked out again at each save, so an _Index that has become invalid since set-up writes
        // nothing.
        const long long at = listPosition();
        if (at < 0) return;
        _SaveList->set(static_cast<int>(at), rt::Dynamic(_Time));
        ScriptSaving::setGameAttribute(_SaveGameAttribute, rt::Dynamic(_SaveList));
    }
}

void Self::_customEvent_CreateBackground() {
    // Both set-up and the start-drawing message come here; the second test keeps them from
    // stacking two backgrounds.
    if (!_Background || _Background2) return;
    _Background2 = ScriptActors::createRecycledActor(_BackgroundType, _BackgroundXPosition, _BackgroundYPosition, FRONT);
    if (auto a = std::dynamic_pointer_cast<com::tessary::models::Actor>(_Background2)) a->anchorToScreen();
}

void Self::_customEvent_StartDrawingTimer() {
    Draw = true;
    _customEvent_CreateBackground();
}

void Self::_customEvent_StopDrawingTimer() {
    Draw = false;
    if (auto a = std::dynamic_pointer_cast<com::tessary::models::Actor>(_Background2)) {
        // An actor that died or was recycled elsewhere must not be handed back a second time.
        if (!a->dead && !a->recycled) ScriptActors::recycleActor(a);
    }
    // Cleared so that _customEvent_CreateBackground can make a new one later.
    _Background2 = nullptr;
}

// The value a new time is compared with; null when nothing is stored or the list can't be used.
rt::Dynamic Self::storedValue() const {
    if (_SaveOptions == "Single Time") return ScriptSaving::getGameAttribute(_SaveGameAttribute);
    if (_SaveOptions == "List Index" && listUsable_ && _SaveList) {
        const long long at = listPosition();
        if (at >= 0) return _SaveList->get(static_cast<int>(at));
    }
    return rt::Dynamic();
}

// Saves the time only if it beats the stored one. With "Replace Smaller", a stored 80 and a time
// of 75 save, but a time of 85 does not.
void Self::_customEvent_whenThisHears_SaveTimeTrigger() {
    const bool bigger = _ReplaceOptions == "Replace Bigger";
    if (!bigger && _ReplaceOptions != "Replace Smaller") return;
    const rt::Dynamic stored = storedValue();
    const double value = number(stored);
    bool save = false;
    if (_SaveOptions == "Single Time") {
        // A single time of 0, which is also how a missing one reads, counts as no record; without
        // this "Replace Smaller" could never save its first time.
        save = (bigger ? _Time > value : value > _Time) || value == 0;
    } else if (_SaveOptions == "List Index") {
        if (!listUsable_ || !_SaveList || listPosition() < 0) return;
        // In a list the empty mark is null instead, so a stored 0 is a real entry that no smaller
        // time replaces.
        save = (bigger ? _Time > value : value > _Time) || stored.isNull();
    }
    if (save) _customEvent_SaveTime();
}

rt::Dynamic Self::_customBlock_ModifyTime(const rt::Dynamic& a0) {
    // A negative amount takes time off; if the total falls below 0, the next running step lifts it
    // back to 0.
    _Time += a0.isNull() ? 0 : number(a0);
    return rt::Dynamic();
}

void Self::forwardMessage(const std::string& msg) {
    // With _SaveTimeTrigger set to "Goal", the message "_customEvent_Goal" starts the compare and
    // save.
    if (msg == "_customEvent_" + _SaveTimeTrigger) _customEvent_whenThisHears_SaveTimeTrigger();
}

// ---- every step and every frame ----

rt::Dynamic Self::update(std::vector<rt::Dynamic>&) {
    // A stopped timer skips the saving and the cap test too, so the stored value stays as the last
    // running step left it.
    if (StopTimer) return rt::Dynamic();
    _Time += TimeUp ? STEP : -STEP;
    if (_Time < 0) _Time = 0;
    // "Replace Smaller" is left to the trigger: a count that has just begun at 0 would beat nearly
    // any record.
    if (!_SaveOnlywithTrigger) {
        if (_ReplaceOptions == "Always Replace") {
            _customEvent_SaveTime();
        } else if (_ReplaceOptions == "Replace Bigger" && number(storedValue()) < _Time) {
            _customEvent_SaveTime();
        }
    }
    // Comes after the save, so when the time is kept in "Time Counter", the step that crosses the
    // cap is caught in that same step.
    if (above("Time Counter", TIME_CAP)) {
        sayToScene(SELF_NAME, "_customEvent_InterruptTimer", rt::Array::make());
        ScriptSaving::setGameAttribute("Time Counter", rt::Dynamic(static_cast<int>(TIME_CAP)));
    }
    return rt::Dynamic();
}

rt::Dynamic Self::draw(std::vector<rt::Dynamic>& args) {
    const auto g = args.empty() ? nullptr : args[0].as<com::tessary::graphics::G>();
    if (!g) return rt::Dynamic();
    if (Draw) {
        // The field may hold a font or a font's number; with neither, the context keeps the font
        // it already has.
        std::shared_ptr<com::tessary::models::Font> font = FonttoUse.as<com::tessary::models::Font>();
        if (!font && FonttoUse.isNumeric()) font = ScriptResources::getFont(FonttoUse.toInt());
        if (font) g->setFont(font);
        g->alpha = 1;
    }
    HudText::draw(*g, formatTime(_Time, ":", ":"), 14, 4);
    HudText::draw(*g, HudText::number(number(ScriptSaving::getGameAttribute("Death Counter"))), 14, 16);
    // Held after drawing: a count of 1001 is shown once as it is, then as 999.
    if (above("Death Counter", 998)) ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(999));
    return rt::Dynamic();
}

}  // namespace scripts
