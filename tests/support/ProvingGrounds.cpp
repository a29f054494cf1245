/*
 * Builds a pack from a one-entry description that names the proving grounds file under "over", and
 * caches it through ContentFolder::copyOfBuild.
 */
#include "support/ProvingGrounds.h"

#include <string>

namespace testsupport {

std::unique_ptr<ContentFolder> ProvingGrounds::build(bool sounds) {
    std::string path;
    for (const char c : std::string(BK_SOURCE_DIR) + "/content/game-proving/game.json") {
        // The path ends up inside a JSON string, so quotes and backslashes need escaping: a\b
        // becomes a\\b.
        if (c == '"' || c == '\\') path += '\\';
        path += c;
    }
    // A description of nothing but the grounds underneath.
    return ContentFolder::copyOfBuild(sounds ? "proving grounds with sounds" : "proving grounds", [&path, sounds] {
        return std::make_unique<ContentFolder>("{\"over\": \"" + path + "\"}", sounds);
    });
}

}  // namespace testsupport
