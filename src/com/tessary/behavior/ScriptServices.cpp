/*
 * Opens pages in the browser and sends GET and POST requests through the framework's URL loader,
 * reporting answers to a script's handler or to a default one that traces them. visitURL and
 * postToURL share one pattern: settle the handler, build the request, then create a loader and
 * listen for "complete". A post also queues a timed task on the running engine that closes the
 * loader. simpleTweet builds an address and reuses openURLInBrowser. The platform services have
 * fixed answers in the header and are only bound to Script's table here.
 */
#include "com/tessary/behavior/ScriptServices.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/TimedTask.h"
#include "framework/events/Event.h"
#include "framework/net/URLLoader.h"
#include "framework/net/URLRequest.h"
#include "framework/net/URLVariables.h"
#include "framework/net/UrlNavigator.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

namespace com::tessary::behavior {

namespace {

// Traces are tagged with Script's name, the class through which scripts reach these functions, not
// with ScriptServices.
constexpr const char* kClass = "com.tessary.behavior.Script";

// Settles the null case once, so both request functions can attach the result without checking it.
// The fallback wraps defaultURLHandler as a one-argument function, since listeners are rt
// functions that receive the event as args[0].
rt::FunctionPtr handlerOrDefault(const rt::FunctionPtr& fn) {
    if (fn) return fn;
    return rt::makeFunction("defaultURLHandler", 1, [](std::vector<rt::Dynamic>& args) {
        ScriptServices::defaultURLHandler(args[0].as<rt::Object>());
        return rt::Dynamic();
    });
}

}  // namespace

// navigateToURL takes a request, not text, so the address is wrapped in a new one with its default
// settings.
void ScriptServices::openURLInBrowser(const std::string& URL) { fw::UrlNavigator::navigateToURL(std::make_shared<fw::URLRequest>(URL)); }

void ScriptServices::visitURL(const std::string& URL, const rt::FunctionPtr& fn) {
    rt::FunctionPtr handler = handlerOrDefault(fn);
    // Request, loader and listener are all inside the guard, so a ScriptError from any of them
    // ends as a trace and the caller sees nothing. Other exception types still pass through.
    try {
        auto request = std::make_shared<fw::URLRequest>(URL);
        request->method = "GET";
        auto loader = std::make_shared<fw::URLLoader>(request);
        loader->addEventListener("complete", handler);
    } catch (const rt::ScriptError&) {
        RT_TRACE(kClass, std::string("Cannot open URL."));
    }
}

void ScriptServices::postToURL(const std::string& URL, const rt::Dynamic& data, const rt::FunctionPtr& fn) {
    rt::FunctionPtr handler = handlerOrDefault(fn);
    // Outside the guard: a bad request or body is the caller's to see.
    auto request = std::make_shared<fw::URLRequest>(URL);
    request->method = "POST";
    // The body text is parsed into variables: "a=b&c=d" gives a = b and c = d. With null data the
    // request's body is left untouched.
    if (!data.isNull()) request->data = rt::Dynamic(std::make_shared<fw::URLVariables>(data.toString()));
    try {
        auto loader = std::make_shared<fw::URLLoader>(request);
        // Attached before the closing task is queued, so the handler is already listening when the
        // wait begins.
        loader->addEventListener("complete", handler);
        // An answer later than this is no longer waited for.
        auto close = rt::makeClosure("closeLoader", 1, [loader](std::vector<rt::Dynamic>&) {
            // The closure holds its own shared pointer to the loader, which keeps the loader alive
            // until the task runs, although the local one ends with this function. It closes the
            // loader whether or not an answer has come.
            loader->close();
            return rt::Dynamic();
        });
        // The task list belongs to the engine, so without a running engine no time limit is set.
        if (auto e = Script::liveEngine()) e->addTask(std::make_shared<TimedTask>(close, POST_TIMEOUT, false, nullptr));
    } catch (const rt::ScriptError&) {
        RT_TRACE(kClass, std::string("Cannot open URL."));
    }
}

// Both casts accept null. A null event, an object that is not an Event and a target that is not a
// URLLoader all end in the same trace, "Visited URL: null".
void ScriptServices::defaultURLHandler(const rt::ObjectPtr& event) {
    auto e = std::dynamic_pointer_cast<fw::Event>(event);
    auto loader = e ? std::dynamic_pointer_cast<fw::URLLoader>(e->target) : nullptr;
    RT_TRACE(kClass, "Visited URL: " + (loader ? loader->data.toString() : std::string("null")));
}

void ScriptServices::simpleTweet(const std::string& message, const std::string& link) {
    // statusPage can be reassigned and may already carry a query. The default address has no '?',
    // so "?status=" is added; an address ending in "?a=b" gets "&status=" instead. Message and
    // link are escaped together, after joining, so that an '&' in either does not start a new
    // parameter.
    const char joint = statusPage.find('?') == std::string::npos ? '?' : '&';
    openURLInBrowser(statusPage + joint + "status=" + fw::URLVariables::escape(message + " " + link));
}

// Defined here because it needs runtime/Array.h, which the header does not include.
rt::ArrayPtr ScriptServices::getCompletedGPGQuests() { return rt::Array::make(); }

// Each text is the name scripts use and must stay the same when a C++ function is renamed. The
// fixed-answer services are bound like the rest, so scripts that call them keep working on this
// platform.
void ScriptServices::declareStatics(rt::ClassBuilder<Script>& table) {
    using S = ScriptServices;
    table.staticMethod<&S::openURLInBrowser>("openURLInBrowser")
        .staticMethod<&S::visitURL>("visitURL")
        .staticMethod<&S::postToURL>("postToURL")
        .staticMethod<&S::defaultURLHandler>("defaultURLHandler")
        .staticMethod<&S::simpleTweet>("simpleTweet")
        .staticMethod<&S::gameURL>("gameURL")
        .staticMethod<&S::gameCenterInitialize>("gameCenterInitialize")
        .staticMethod<&S::gameCenterIsAuthenticated>("gameCenterIsAuthenticated")
        .staticMethod<&S::gameCenterGetPlayerID>("gameCenterGetPlayerID")
        .staticMethod<&S::gameCenterGetPlayerName>("gameCenterGetPlayerName")
        .staticMethod<&S::gameCenterShowAchievements>("gameCenterShowAchievements")
        .staticMethod<&S::gameCenterResetAchievements>("gameCenterResetAchievements")
        .staticMethod<&S::gameCenterShowBanner>("gameCenterShowBanner")
        .staticMethod<&S::gameCenterShowLeaderboard>("gameCenterShowLeaderboard")
        .staticMethod<&S::gameCenterSubmitAchievement>("gameCenterSubmitAchievement")
        .staticMethod<&S::gameCenterSubmitScore>("gameCenterSubmitScore")
        .staticMethod<&S::kongregateInitAPI>("kongregateInitAPI")
        .staticMethod<&S::kongregateIsGuest>("kongregateIsGuest")
        .staticMethod<&S::kongregateGetUserID>("kongregateGetUserID")
        .staticMethod<&S::kongregateGetUsername>("kongregateGetUsername")
        .staticMethod<&S::kongregateSubmitStat>("kongregateSubmitStat")
        .staticMethod<&S::newgroundsHelper>("newgroundsHelper")
        .staticMethod<&S::newgroundsSetMedalPosition>("newgroundsSetMedalPosition")
        .staticMethod<&S::newgroundsShowAd>("newgroundsShowAd")
        .staticMethod<&S::newgroundsShowScore>("newgroundsShowScore")
        .staticMethod<&S::newgroundsSubmitScore>("newgroundsSubmitScore")
        .staticMethod<&S::newgroundsUnlockMedal>("newgroundsUnlockMedal")
        .staticMethod<&S::initGooglePlayGames>("initGooglePlayGames")
        .staticMethod<&S::stopGooglePlayGames>("stopGooglePlayGames")
        .staticMethod<&S::getGPGConnectionInfo>("getGPGConnectionInfo")
        .staticMethod<&S::getCompletedGPGQuests>("getCompletedGPGQuests")
        .staticMethod<&S::showGPGAchievements>("showGPGAchievements")
        .staticMethod<&S::showGPGLeaderboard>("showGPGLeaderboard")
        .staticMethod<&S::showGPGLeaderboards>("showGPGLeaderboards")
        .staticMethod<&S::showGPGQuests>("showGPGQuests")
        .staticMethod<&S::unlockGPGAchievement>("unlockGPGAchievement")
        .staticMethod<&S::incrementGPGAchievement>("incrementGPGAchievement")
        .staticMethod<&S::submitGPGScore>("submitGPGScore")
        .staticMethod<&S::updateGPGEvent>("updateGPGEvent")
        .staticMethod<&S::showAlert>("showAlert")
        .staticMethod<&S::vibrate>("vibrate")
        .staticMethod<&S::setIconBadgeNumber>("setIconBadgeNumber");
}

}  // namespace com::tessary::behavior
