#include "com/tessary/APIKeys.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Trace.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

using com::tessary::APIKeys;

class APIKeysTest : public ::testing::Test {
protected:
    void TearDown() override { APIKeys::load([](const char*) -> const char* { return nullptr; }); }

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
                                 &APIKeys::newgroundsID, &APIKeys::newgroundsKey, &APIKeys::androidPublicKey})
        EXPECT_EQ(*k, "");
}

TEST_F(APIKeysTest, KeysComeFromTheFileAndTheEnvironmentWithoutBeingTraced) {
    const std::string secret = "c2VjcmV0LWtleS1vZi10aGUtcG9ydGFsISE=";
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
    EXPECT_EQ(APIKeys::newgroundsKey, secret);
    EXPECT_EQ(APIKeys::whirlID1, "env-value") << "the environment wins over the file";
    EXPECT_EQ(APIKeys::androidPublicKey, "");
    EXPECT_EQ(traces.texts().size(), 2u) << "the two unusable lines";
    for (const auto& t : traces.texts()) EXPECT_EQ(t.find(secret), std::string::npos) << t;
}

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
    if (info) {
        EXPECT_TRUE(info->statics.empty());
    }
}

}  // namespace
