#pragma once
// A temporary folder in which the content tool builds a game from a
// description, made the engine's content (assets and data files) at scale
// 1x with traces off. Going away resets what the content set and removes
// the folder.

#include <filesystem>
#include <string>

namespace bench {

class BenchGameFolder {
public:
    // An empty folder; `name` tells it apart.
    explicit BenchGameFolder(const std::string& name);
    // `sources`: the folder the description's scene paths are relative to.
    void build(const std::string& description, const std::filesystem::path& sources);
    // The same from a description file (its includes and scenes relative
    // to it), such as the game's pack.
    void buildFile(const std::filesystem::path& description);
    ~BenchGameFolder();
    BenchGameFolder(const BenchGameFolder&) = delete;
    BenchGameFolder& operator=(const BenchGameFolder&) = delete;

    // The sample game's content folder and its description's text.
    static std::filesystem::path sampleContent();
    static std::string readText(const std::filesystem::path& path);

    const std::filesystem::path& folder() const { return folder_; }

private:
    // The built folder made the engine's content.
    void useBuilt();

    std::filesystem::path folder_;
};

}  // namespace bench
