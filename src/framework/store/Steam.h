#pragma once
// The achievements and leaderboards calls the game makes. Until init has
// succeeded, unlocks and scores go nowhere; nothing blocks or throws.

#include "framework/store/StoreService.h"

#include <string>

namespace fw {

class Steam {
public:
    // appId: the store's id of the game, a setting of the installation; 0
    // or less (none set) is refused with a trace and leaves the store off.
    static bool init(int appId);
    static bool isSteamRunning();
    // False without doing anything before a successful init.
    static bool setAchievement(const std::string& id);
    // Posts the whole seconds.
    static void uploadScore(const std::string& board, double seconds);

    // The client in use (an offline one by default); resets the init state.
    static void setService(StoreServicePtr service);
    static StoreService& service();
};

}  // namespace fw
