/*
 * Turns a description file or a description text into a parsed root node and hands it to a
 * ContentBuilder that lives for one build() call. Faults reach the caller as exceptions.
 */
#include "bkcontent/ContentTool.h"

#include "bkcontent/ContentBuilder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bkcontent {

void ContentTool::buildFile(const std::string& descriptionPath, const std::string& outDir) {
    buildFile(descriptionPath, outDir, Options{});
}

void ContentTool::buildFile(const std::string& descriptionPath, const std::string& outDir, const Options& options) {
    std::ifstream in(descriptionPath, std::ios::binary);
    if (!in) throw ContentError(descriptionPath, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string parent = std::filesystem::path(descriptionPath).parent_path().string();
    // A bare name such as "game.json" has an empty parent, so "." stands in for it;
    // "content/game.json" gives "content".
    const std::string base = parent.empty() ? std::string(".") : parent;
    ContentBuilder(Node::parse(text.str(), descriptionPath), base, outDir, options, descriptionPath).build();
}

void ContentTool::buildText(const std::string& json, const std::string& sourceName, const std::string& outDir,
                            const std::string& baseFolder, const Options& options) {
    // Text has no path of its own, so no main file is named to be kept from inclusion.
    ContentBuilder(Node::parse(json, sourceName), baseFolder, outDir, options).build();
}

void ContentTool::buildText(const std::string& json, const std::string& outDir) {
    buildText(json, "description", outDir, ".", Options{});
}

}  // namespace bkcontent
