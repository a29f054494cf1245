/*
 * Forwards the game's store calls to one replaceable client held in a process-wide state. A
 * successful init opens the gate for unlocks and scores; until then they return without reaching
 * the client, while isSteamRunning asks it regardless.
 */
#include "framework/store/Steam.h"

#include "framework/store/OfflineStore.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"

namespace fw {

namespace {
struct State {
    StoreServicePtr service = std::make_shared<OfflineStore>();
    bool initialised = false;
};
// Built on first use, so callers do not depend on the order in which static objects are
// initialised.
State& state() {
    static State s;
    return s;
}
}  // namespace

bool Steam::init(int appId) {
    if (appId <= 0) {
        // The id is an installation setting; without one there is no store.
        rt::trace("No store application id set; achievements stay local.", rt::PosInfos{"Steam", __LINE__, "fw.store.Steam", "init"});
        // A refused id also closes the gate left open by an earlier successful init; the client
        // itself is not called.
        state().initialised = false;
        return false;
    }
    state().initialised = state().service->init(appId);
    return state().initialised;
}

bool Steam::isSteamRunning() {
    return state().service->isRunning();
}

bool Steam::setAchievement(const std::string& id) {
    if (!state().initialised) return false;
    return state().service->setAchievement(id);
}

void Steam::uploadScore(const std::string& board, double seconds) {
    if (!state().initialised) return;
    state().service->uploadScore(board, rt::Std::toInt(seconds));
}

void Steam::setService(StoreServicePtr service) {
    state().service = service ? std::move(service) : std::make_shared<OfflineStore>();
    // The new client has not been initialised, so init must be called again before unlocks or
    // scores reach it.
    state().initialised = false;
}

StoreService& Steam::service() {
    return *state().service;
}

namespace {
class SteamClass final : public rt::Object {};
}  // namespace

// Evaluated during static initialisation, which registers the static calls under the script name
// before main runs.
static const bool registered = rt::ClassBuilder<SteamClass>("steamwrap.SteamWrap")
                                   .noConstructor()
                                   .staticMethod<&Steam::init>("init")
                                   .staticMethod<&Steam::isSteamRunning>("isSteamRunning")
                                   .staticMethod<&Steam::setAchievement>("setAchievement")
                                   .staticMethod<&Steam::uploadScore>("uploadScore")
                                   .done();

}  // namespace fw
