#pragma once
// A game folder built by the content tool from a description written in
// the test, in a scratch folder removed afterwards; its data files open
// through the engine's reader. A fixture scene is a few lines:
//   ContentFolder game(R"({"scenes": [{"id": 0, "width": 64, "height": 64}]})");

#include "support/ScratchFolder.h"
#include "tdx/io/TdxReader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class ContentFolder {
public:
    // Sound files are written only when asked (they need sox).
    explicit ContentFolder(const std::string& description, bool sounds = false);
    // The sample game of the source tree (content/game.json), without sounds.
    static std::unique_ptr<ContentFolder> sampleGame();
    // The sample game built from its description as `edit` changes it (a
    // behaviour's class name, say); scene files are still the sample's.
    static std::unique_ptr<ContentFolder> sampleGame(const std::function<void(std::string&)>& edit, bool sounds = false);
    // The game's own content pack (content/game/game.json).
    static std::unique_ptr<ContentFolder> gamePack(bool sounds = false);
    // A fresh copy of what `build` makes, built once per test process under
    // `key`: each caller still gets a folder of its own (what a test writes
    // there no other sees), without running the content tool again.
    static std::unique_ptr<ContentFolder> copyOfBuild(const std::string& key,
                                                      const std::function<std::unique_ptr<ContentFolder>()>& build);

    const std::string& path() const { return scratch.path(); }
    std::string file(const std::string& relative) const { return scratch.file(relative); }
    bool exists(const std::string& relative) const;
    std::vector<std::uint8_t> bytes(const std::string& relative) const;
    // The folder as the game's content: its assets as the library "default",
    // its data files for Data. dropContent forgets both, and the models,
    // settings and scale read from them.
    void useAsContent() const;
    static void dropContent();
    // A data file read with the content schema (raises what the reader raises).
    std::shared_ptr<tdx::io::TdxReader> read(const std::string& relative) const;

private:
    ContentFolder();

    ScratchFolder scratch;
};

}  // namespace testsupport
