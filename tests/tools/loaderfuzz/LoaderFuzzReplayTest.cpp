// The saved fuzz corpus and every reproducer through every loader's fuzz
// entry: no crash, no sanitizer report, no exception but the loaders' own.

#include "loaderfuzz/LoaderFuzz.h"
#include "support/Reproducers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace loader_fuzz_replay_test {

namespace {

using loaderfuzz::LoaderFuzz;

// A path that cannot be opened gives an empty vector instead of an error, so the target then
// simply runs on size 0.
std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LoaderFuzzReplayTest : public ::testing::TestWithParam<LoaderFuzz::Target> {};

TEST_P(LoaderFuzzReplayTest, SavedCorpusAndReproducersRunClean) {
    const LoaderFuzz::Target& target = GetParam();
    std::vector<std::string> inputs = testsupport::Reproducers::all();
    const std::string corpus = LoaderFuzz::corpusFolder(target.name);
    // Counts corpus files apart from the reproducers, so a missing or empty corpus folder fails
    // the test even when reproducers exist. The check does not stop the test, and the reproducers
    // still run.
    std::size_t saved = 0;
    if (std::filesystem::is_directory(corpus)) {
        for (const auto& e : std::filesystem::directory_iterator(corpus)) {
            inputs.push_back(e.path().string());
            ++saved;
        }
    }
    EXPECT_GT(saved, 0u) << "no saved corpus in " << corpus;
    for (const std::string& path : inputs) {
        SCOPED_TRACE(path);
        auto bytes = bytesOf(path);
        EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
        // The empty input follows each file, so it also runs after whatever state that file left
        // behind.
        EXPECT_EQ(target.entry(nullptr, 0), 0);
    }
}

// The target's name becomes part of the test name, so gtest needs it unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loaders, LoaderFuzzReplayTest, ::testing::ValuesIn(LoaderFuzz::targets()),
                         [](const ::testing::TestParamInfo<LoaderFuzz::Target>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace loader_fuzz_replay_test
