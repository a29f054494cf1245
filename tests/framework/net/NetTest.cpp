/*
 * Covers opening addresses in the browser, coding of URL variables and the two loaders. Navigation
 * is tested in two halves: a recording launcher shows which addresses pass the navigator's filter,
 * and a small shell script shows what the real launcher hands to the program it starts. The
 * launcher is set globally, so the test that replaces it also resets it. The loaders are checked
 * for what they refuse or leave pending, without any network traffic.
 */
#include "framework/net/Loader.h"
#include "framework/net/URLLoader.h"
#include "framework/net/URLVariables.h"
#include "framework/net/UrlNavigator.h"
#include "framework/net/XdgOpenLauncher.h"

#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/ScratchFolder.h"
#include "support/framework/RecordingUrlLauncher.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace net_test {

namespace {

TEST(UrlNavigatorTest, OnlyWebAddressesReachTheLauncher) {
    auto rec = std::make_shared<fw::RecordingUrlLauncher>();
    fw::UrlNavigator::setLauncher(rec);
    rt::TraceCapture traces;
    for (const char* url : {"https://example.org/a?b=c", "HTTP://EXAMPLE.ORG", "file:///etc/passwd", "javascript:alert(1)", "-x", "",
                            "httpx://a", "steam://run/1"}) {
        fw::UrlNavigator::navigateToURL(std::make_shared<fw::URLRequest>(url));
    }
    EXPECT_EQ(rec->opened, (std::vector<std::string>{"https://example.org/a?b=c", "HTTP://EXAMPLE.ORG"}));
    // Two of the eight addresses get through, the scheme being compared without regard to case.
    // Each of the other six leaves one trace line.
    EXPECT_EQ(traces.lines().size(), 6u);
    fw::UrlNavigator::setLauncher(nullptr);
}

TEST(UrlNavigatorTest, SpawnedLauncherGetsTheAddressAsOneArgument) {
    testsupport::ScratchFolder dir{"launch"};
    std::string script = dir.file("fake-open");
    std::string out = dir.file("args");
    // The script writes a bar after each argument. One bar, at the very end, proves that the space
    // did not split the address, and the unchanged $(...) that no shell expanded it.
    dir.write("fake-open", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + out + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    fw::XdgOpenLauncher launcher(script);
    ASSERT_TRUE(launcher.open("https://a.example/x y;$(rm -rf /)"));
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The file exists as soon as the shell opens it for the redirect, before printf has written,
    // hence the extra wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "https://a.example/x y;$(rm -rf /)|");
    EXPECT_FALSE(fw::XdgOpenLauncher(dir.file("absent")).open("https://a"));
}

TEST(URLVariablesTest, DecodesPairsAndEncodesBack) {
    // Covers the odd cases: a plus sign is a space, the last of two equal names wins, a name
    // without a value is empty, and a malformed escape stays as it is.
    fw::URLVariables v("status=Hello+world%21&x=1&flag&x=2&bad=%G1");
    EXPECT_EQ(v.get("status").toString(), "Hello world!");
    EXPECT_EQ(v.get("x").toString(), "2");
    EXPECT_EQ(v.get("flag").toString(), "");
    EXPECT_EQ(v.get("bad").toString(), "%G1");
    EXPECT_TRUE(v.get("none").isNull());
    fw::URLVariables w;
    w.set("status", "a b&c=d é");
    // Encoding writes a space as %20, not as a plus sign, and é as its two UTF-8 bytes.
    EXPECT_EQ(w.toString(), "status=a%20b%26c%3Dd%20%C3%A9");
    EXPECT_EQ(fw::URLVariables(w.toString()).get("status").toString(), "a b&c=d é");
}

TEST(URLLoaderTest, LoadingIsRefusedAndImageLoadsNeverComplete) {
    EXPECT_THROW(fw::URLLoader(std::make_shared<fw::URLRequest>("http://a")), rt::ScriptError);
    auto loader = std::make_shared<fw::Loader>();
    loader->load(std::make_shared<fw::URLRequest>("http://a/img.png"));
    // The request is kept as pending, as nothing ever finishes it.
    EXPECT_NE(loader->pending, nullptr);
}

}  // namespace

}  // namespace net_test
