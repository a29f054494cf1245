/*
 * Builds a game with an empty scene list in a temporary folder and copies its four data files out,
 * because that folder goes away when the function returns.
 */
#include "support/GameData.h"

#include "support/ContentFolder.h"

#include <filesystem>

namespace testsupport {

std::string writeGameData(const std::string& folder) {
    namespace fs = std::filesystem;
    ContentFolder game(R"({"scenes": []})");
    const fs::path from = fs::path(game.path()) / "assets" / "data";
    const fs::path to = fs::path(folder) / "assets" / "data";
    fs::create_directories(to);
    std::string entries;
    for (const char* name : {"game.tdx", "scenes.tdx", "resources.tdx", "behaviors.tdx"}) {
        fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
        const std::string id = std::string("assets/data/") + name;
        if (!entries.empty()) entries += ",";
        // The size is read from the copied file. The entries carry no enclosing brackets, so the
        // caller places them inside an array of its own.
        entries += R"({"id":")" + id + R"(","path":")" + id + R"(","type":"binary","size":)" +
                   std::to_string(fs::file_size(to / name)) + R"(,"preload":true})";
    }
    return entries;
}

}  // namespace testsupport
