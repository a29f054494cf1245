/*
 * Loads the static APIKeys fields from a keys file and from environment variables, and checks
 * which source wins, which values are refused and what may appear in a trace. A map stands in for
 * the environment through the function env() returns, and the file lives in a scratch folder. Each
 * load starts over, so a key absent from both sources ends up empty.
 */
#include "com/tessary/APIKeys.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Trace.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace api_keys_test {

namespace {

using com::tessary::APIKeys;

class APIKeysTest : public ::testing::Test {
protected:
    // The keys are static and would outlive the test; loading from an environment that answers
    // null to each name empties them.
    void TearDown() override { APIKeys::load([](const char*) -> const char* { return nullptr; }); }

    // Answers like getenv, with null for an unset name. It looks in vars at each call, so
    // variables set after env() was called still count.
    APIKeys::Environment env() {
        return [this](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }

    std::map<std::string, std::string> vars;
    testsupport::ScratchFolder dir{"apikeys"};
};

TEST_F(APIKeysTest, NothingConfiguredLeavesEveryKeyEmpty) {
    vars["HOME"] = dir.path();
    APIKeys::load(env());
    for (const std::string* k : {&APIKeys::whirlID, &APIKeys::whirlID1, &APIKeys::ioswhirlID, &APIKeys::ioswhirlID1, &APIKeys::cpmstarID,
                                 &APIKeys::newgroundsID, &APIKeys::newgroundsKey, &APIKeys::androidPublicKey, &APIKeys::steamAppID})
        EXPECT_EQ(*k, "");
    EXPECT_EQ(APIKeys::steamAppIDValue(), 0) << "no store id: the store stays off";
}

TEST_F(APIKeysTest, StoreAppIdIsAWholeNumberFromTheSettings) {
    struct Case {
        const char* fileLine;  // null: no line
        const char* env;       // null: unset
        int value;
        bool traced;
    };
    // 2147483647 is the largest 32-bit int and is taken; one more is refused. An empty value
    // counts as not set and traces nothing, while 0, a minus sign or the letter O in 48O is
    // refused with a trace. Spaces round the value are dropped in the file but not in the
    // environment.
    const Case cases[] = {
        {"steamAppID=480", nullptr, 480, false},
        {"steamAppID = 2147483647 ", nullptr, 2147483647, false},
        {"steamAppID=480", "731", 731, false},
        {nullptr, nullptr, 0, false},
        {"steamAppID=", nullptr, 0, false},
        {"steamAppID=0", nullptr, 0, true},
        {"steamAppID=-480", nullptr, 0, true},
        {"steamAppID=48O", nullptr, 0, true},
        {"steamAppID=2147483648", nullptr, 0, true},
        {"steamAppID=99999999999999999999", nullptr, 0, true},
        {nullptr, " 480", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileLine ? c.fileLine : "-") + " / " + (c.env ? c.env : "-"));
        dir.write("keys", c.fileLine ? std::string(c.fileLine) + "\n" : std::string());
        vars.clear();
        vars["BK_API_KEYS_FILE"] = dir.file("keys");
        if (c.env) vars["BK_API_steamAppID"] = c.env;
        rt::TraceCapture traces;
        APIKeys::load(env());
        EXPECT_EQ(APIKeys::steamAppIDValue(), c.value);
        EXPECT_EQ(APIKeys::steamAppID.empty(), c.value == 0) << "a refused value is not kept";
        ASSERT_EQ(traces.texts().size(), c.traced ? 1u : 0u);
        if (c.traced) {
            const std::string t = traces.texts()[0];
            EXPECT_NE(t.find("steamAppID"), std::string::npos) << t;
            EXPECT_NE(t.find(c.env ? "BK_API_steamAppID" : dir.file("keys")), std::string::npos) << "names where it came from: " << t;
        }
    }
}

TEST_F(APIKeysTest, KeysComeFromTheFileAndTheEnvironmentWithoutBeingTraced) {
    const std::string secret = "c2EkkfP2LEqlnS5pHg25aNKsnA2pyZJySFV=";
    dir.write("keys", "# service keys\n"
                      "newgroundsID = 12345:abcd1234\n"
                      "newgroundsKey=" + secret + "\r\n"
                      "whirlID1=file-value\n"
                      "unknownKey=" + secret + "\n"
                      + secret + "\n");
    vars["BK_API_KEYS_FILE"] = dir.file("keys");
    vars["BK_API_whirlID1"] = "env-value";

    rt::TraceCapture traces;
    APIKeys::load(env());
    EXPECT_EQ(APIKeys::newgroundsID, "12345:abcd1234");
    // The value comes back whole, with its own equals sign and without the carriage return that
    // ends the line.
    EXPECT_EQ(APIKeys::newgroundsKey, secret);
    EXPECT_EQ(APIKeys::whirlID1, "env-value") << "the environment wins over the file";
    EXPECT_EQ(APIKeys::androidPublicKey, "");
    // The unknown name and the bare value trace once each, and neither trace may hold the value.
    EXPECT_EQ(traces.texts().size(), 2u) << "the two unusable lines";
    for (const auto& t : traces.texts()) EXPECT_EQ(t.find(secret), std::string::npos) << t;
}

// Variables are added and not removed, so each step shows the new one overriding those before:
// HOME, then XDG_CONFIG_HOME, then BK_API_KEYS_FILE. With none set the path is empty.
TEST_F(APIKeysTest, KeysFileLivesInTheUserConfigurationFolder) {
    EXPECT_EQ(APIKeys::keysFile(env()), "");
    vars["HOME"] = "/home/player";
    EXPECT_EQ(APIKeys::keysFile(env()), "/home/player/.config/bramblekeep/api-keys");
    vars["XDG_CONFIG_HOME"] = "/cfg";
    EXPECT_EQ(APIKeys::keysFile(env()), "/cfg/bramblekeep/api-keys");
    vars["BK_API_KEYS_FILE"] = "/run/keys";
    EXPECT_EQ(APIKeys::keysFile(env()), "/run/keys");
}

TEST_F(APIKeysTest, KeysCannotBeReadByName) {
    const auto* info = rt::ClassRegistry::instance().resolveClass("com.tessary.APIKeys");
    // Passes when the registry does not know the class, or knows it without listing a static.
    if (info) {
        EXPECT_TRUE(info->statics.empty());
    }
}

}  // namespace

}  // namespace api_keys_test
