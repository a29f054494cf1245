#pragma once
// The content tool: turns a game description (JSON: the game record,
// resources, behaviours and scenes) into the folder the program runs from:
// the data files under "assets/data/", images per asset scale under
// "assets/graphics/", sounds, fonts, "manifest/default.json" and "config/".
// A fault in the description raises ContentError naming the file and the
// field or id; the output folder is then left as it was.

#include <string>

namespace bkcontent {

class ContentTool {
public:
    struct Options {
        // Tests that do not need sound files skip the encoder.
        bool sounds = true;
    };

    // Reads the description file and the files it includes; scene and
    // included files are relative to the file that names them.
    static void buildFile(const std::string& descriptionPath, const std::string& outDir);
    static void buildFile(const std::string& descriptionPath, const std::string& outDir, const Options& options);
    // Description text; sourceName is the file name used in messages,
    // baseFolder the folder that scene file names are relative to.
    static void buildText(const std::string& json, const std::string& sourceName, const std::string& outDir,
                          const std::string& baseFolder, const Options& options);
    static void buildText(const std::string& json, const std::string& outDir);
};

}  // namespace bkcontent
