// The scripts' web functions without an HTTP client (every fetch and post
// takes its failure path), browser navigation through a recording
// launcher, and the fixed answers of the platform-service stand-ins.

#include "com/tessary/behavior/ScriptServices.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptEngineLink.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/ScriptStaticCall.h"
#include "support/framework/RecordingUrlLauncher.h"
#include "framework/net/UrlNavigator.h"

#include <gtest/gtest.h>

namespace script_services_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptEngineLink;
using com::tessary::behavior::ScriptServices;
using rt::Dynamic;
using testsupport::callScriptStatic;

// Runs the script service functions directly and by name, and checks them through two recorders:
// the launcher, which keeps the addresses that would open in a browser, and the trace capture. The
// launcher and the script engine are process-wide, so both are set before each test and cleared
// after it. Where no client can answer, the tests look for a trace, an empty task list and a
// handler that stays silent. The platform functions are compared with a table of fixed results.
class ScriptServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::UrlNavigator::setLauncher(launcher);
        ScriptEngineLink().setEngine(h.engine.get());
    }
    void TearDown() override {
        fw::UrlNavigator::setLauncher(nullptr);
        Script::engine.reset();
    }
    std::shared_ptr<fw::RecordingUrlLauncher> launcher = std::make_shared<fw::RecordingUrlLauncher>();
    testsupport::EngineHarness h;
    // Declared last, so it is built after the harness: traces from the harness's construction are
    // not in it, and the tests can compare the whole list.
    rt::TraceCapture traces;
};

TEST_F(ScriptServicesTest, FetchesAndPostsFailWithoutCallingTheHandler) {
    int calls = 0;
    auto handler = rt::makeClosure("handler", 1, [&](std::vector<Dynamic>&) {
        ++calls;
        return Dynamic();
    });
    // Four calls, a visit and a post each with and without a handler, the second post also without
    // data. Each must leave exactly one trace.
    ScriptServices::visitURL("https://example.com/", handler);
    ScriptServices::visitURL("https://example.com/", nullptr);
    ScriptServices::postToURL("https://example.com/", Dynamic("a=1&b=2"), handler);
    ScriptServices::postToURL("https://example.com/", Dynamic(), nullptr);
    EXPECT_EQ(traces.texts(), std::vector<std::string>(4, "Cannot open URL."));
    EXPECT_TRUE(h.engine->tasks.empty()) << "no wait for an answer that cannot come";
    // Sixty frames of 10 ms, 600 ms of game time, give a delayed call to the handler the chance to
    // show itself.
    for (int i = 0; i < 60; ++i) h.frame(10);
    EXPECT_EQ(calls, 0);

    // By name, as scripts call them.
    traces.clear();
    // The handler argument is left out altogether here, and the call still takes the same failure
    // path.
    callScriptStatic("visitURL", {Dynamic("http://example.com/")});
    EXPECT_EQ(traces.texts(), std::vector<std::string>{"Cannot open URL."});
}

TEST_F(ScriptServicesTest, OnlyWebAddressesReachTheBrowser) {
    ScriptServices::openURLInBrowser("https://example.com/page?x=1");
    ScriptServices::openURLInBrowser("file:///etc/passwd");
    callScriptStatic("openURLInBrowser", {Dynamic("javascript:alert(1)")});
    // Comparing the whole list shows that the file and javascript addresses never reached the
    // launcher, whether called directly or by name.
    EXPECT_EQ(launcher->opened, std::vector<std::string>{"https://example.com/page?x=1"});
}

TEST_F(ScriptServicesTest, ATweetOpensTheSharingPageWithTheEncodedStatus) {
    ScriptServices::simpleTweet("I won & more", "https://example.com/game");
    ASSERT_EQ(launcher->opened.size(), 1u);
    // The status is the message, a space and the address, encoded as one value. The & becomes %26;
    // left as it is, it would end the status parameter early.
    EXPECT_EQ(launcher->opened[0], ScriptServices::statusPage + "?status=I%20won%20%26%20more%20https%3A%2F%2Fexample.com%2Fgame");

    // statusPage is static, so the old value is kept and put back right after the call, before an
    // assertion can leave the test early.
    const std::string page = ScriptServices::statusPage;
    ScriptServices::statusPage = "https://share.example/post?lang=en";
    ScriptServices::simpleTweet("hi", "x");
    ScriptServices::statusPage = page;
    ASSERT_EQ(launcher->opened.size(), 2u);
    // This page already has a query, so the status is joined with & where the plain page above
    // took a question mark.
    EXPECT_EQ(launcher->opened[1], "https://share.example/post?lang=en&status=hi%20x");
}

TEST_F(ScriptServicesTest, TheDefaultHandlerTracesWhatTheLoaderGot) {
    // A null loader is accepted and shows up as the word null in the trace.
    ScriptServices::defaultURLHandler(nullptr);
    EXPECT_EQ(traces.texts(), std::vector<std::string>{"Visited URL: null"});
}

TEST_F(ScriptServicesTest, PlatformServicesAnswerTheirFixedValues) {
    struct Case {
        const char* name;
        std::vector<Dynamic> args;
        Dynamic expected;
    };
    // An expected Dynamic() means the function returns null. The argument values are mixed on
    // purpose, with text for a number and null for a name, and must not raise an error.
    const std::vector<Case> cases = {
        {"kongregateGetUsername", {}, Dynamic("Guest")},
        {"kongregateIsGuest", {}, Dynamic(true)},
        {"kongregateGetUserID", {}, Dynamic(0)},
        {"gameCenterGetPlayerName", {}, Dynamic("None")},
        {"gameCenterGetPlayerID", {}, Dynamic("None")},
        {"gameCenterIsAuthenticated", {}, Dynamic(false)},
        {"getGPGConnectionInfo", {Dynamic(3)}, Dynamic(false)},
        {"gameURL", {}, Dynamic("")},
        // Arguments of any kind are converted and dropped.
        {"gameCenterSubmitScore", {Dynamic("12.5"), Dynamic(7)}, Dynamic()},
        {"newgroundsSetMedalPosition", {Dynamic(), Dynamic("x")}, Dynamic()},
        {"incrementGPGAchievement", {Dynamic("a"), Dynamic(2.9)}, Dynamic()},
        {"vibrate", {Dynamic(1)}, Dynamic()},
        {"showAlert", {Dynamic("t"), Dynamic("m")}, Dynamic()},
        {"setIconBadgeNumber", {Dynamic(4)}, Dynamic()},
    };
    for (const Case& c : cases) EXPECT_EQ(callScriptStatic(c.name, c.args), c.expected) << c.name;

    Dynamic first = callScriptStatic("getCompletedGPGQuests");
    Dynamic second = callScriptStatic("getCompletedGPGQuests");
    ASSERT_TRUE(first.asArray() && second.asArray());
    // Each call makes its own array. Pushing to the first must leave the second empty, so a script
    // that changes its list cannot affect a later caller.
    EXPECT_NE(first.asArray(), second.asArray());
    first.asArray()->push(1);
    EXPECT_EQ(second.asArray()->length(), 0);
    // The capture has run since before the first call, so none of the functions above traced
    // anything.
    EXPECT_TRUE(traces.texts().empty());
}

}  // namespace

}  // namespace script_services_test
