#pragma once
// The scripts' web functions (opening a page in the browser, fetching and
// posting to a URL, sharing a short message) and the stand-ins for other
// platforms' services (game centres, web-game portals, Google Play Games,
// alerts, vibration, icon badges), which take their arguments and answer
// fixed values. Script's statics of the same names forward here.

#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::behavior {

class Script;

class ScriptServices {
public:
    ScriptServices() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // Only http and https addresses reach the browser (the framework's
    // navigation drops others).
    static void openURLInBrowser(const std::string& URL);
    // A loader that cannot be set up traces "Cannot open URL."; no handler
    // is called then. A null handler is defaultURLHandler.
    static void visitURL(const std::string& URL, const rt::FunctionPtr& fn);
    // As visitURL with "POST" and `data` ("a=b&c=d") as the body; the wait
    // for an answer ends after 500 ms of game time. A failure in making the
    // request or reading `data` reaches the caller.
    static void postToURL(const std::string& URL, const rt::Dynamic& data, const rt::FunctionPtr& fn);
    // Traces "Visited URL: " and what the event's loader received.
    static void defaultURLHandler(const rt::ObjectPtr& event);
    // Opens statusPage with "status" set to the encoded message + " " + link.
    static void simpleTweet(const std::string& message, const std::string& link);
    static std::string gameURL() { return ""; }

    // The sharing page simpleTweet opens; its query gets the status.
    static inline std::string statusPage = "https://twitter.com/intent/tweet";
    // Game time a post waits for its answer, milliseconds.
    static constexpr int POST_TIMEOUT = 500;

    // ---- platform services: nothing to reach here ----
    static void gameCenterInitialize() {}
    static bool gameCenterIsAuthenticated() { return false; }
    static std::string gameCenterGetPlayerID() { return "None"; }
    static std::string gameCenterGetPlayerName() { return "None"; }
    static void gameCenterShowAchievements() {}
    static void gameCenterResetAchievements() {}
    static void gameCenterShowBanner(const std::string&, const std::string&) {}
    static void gameCenterShowLeaderboard(const std::string&) {}
    static void gameCenterSubmitAchievement(const std::string&, double) {}
    static void gameCenterSubmitScore(double, const std::string&) {}
    static void kongregateInitAPI() {}
    static bool kongregateIsGuest() { return true; }
    static int kongregateGetUserID() { return 0; }
    static std::string kongregateGetUsername() { return "Guest"; }
    static void kongregateSubmitStat(const std::string&, double) {}
    static void newgroundsHelper(const rt::Dynamic&) {}
    static void newgroundsSetMedalPosition(int, int) {}
    static void newgroundsShowAd() {}
    static void newgroundsShowScore(const std::string&) {}
    static void newgroundsSubmitScore(const std::string&, double) {}
    static void newgroundsUnlockMedal(const std::string&) {}
    static void initGooglePlayGames() {}
    static void stopGooglePlayGames() {}
    static bool getGPGConnectionInfo(int) { return false; }
    // A new list each call; the caller may fill it.
    static rt::ArrayPtr getCompletedGPGQuests();
    static void showGPGAchievements() {}
    static void showGPGLeaderboard(const std::string&) {}
    static void showGPGLeaderboards() {}
    static void showGPGQuests() {}
    static void unlockGPGAchievement(const std::string&) {}
    static void incrementGPGAchievement(const std::string&, int) {}
    static void submitGPGScore(const std::string&, int) {}
    static void updateGPGEvent(const std::string&, int) {}
    static void showAlert(const std::string&, const std::string&) {}
    static void vibrate(double) {}
    static void setIconBadgeNumber(int) {}
};

}  // namespace com::tessary::behavior
