#pragma once
// The program in the game pack's folder, where the build puts it, run as a
// child process with its saves in a scratch folder. Given a number of
// steps it plays that many, one a frame (an empty playthrough), so what is
// on the screen at the end does not hang on the machine's speed:
//   testsupport::PackProgram program;
//   auto r = program.run({"--config", "config/game-config-grass-1.json"}, 300, "level.png");
//   auto picture = program.picture("level.png");
// The proving grounds (scenes made only for tests) run in their own folder:
//   testsupport::PackProgram program(testsupport::PackProgram::PROVING);
// For the app tests only: the build names the pack folders, the program and
// the leak suppressions (BK_GAME_PACK_DIR, BK_PROVING_PACK_DIR, BK_PROGRAM,
// BK_LSAN_SUPPRESSIONS).

#include "framework/display/BitmapData.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class PackProgram {
public:
    enum Folder { GAME, PROVING };
    explicit PackProgram(Folder folder = GAME) : folder_(folder == PROVING ? BK_PROVING_PACK_DIR : BK_GAME_PACK_DIR) {}

    // `steps` above 0: a playthrough of that many steps with no input, and
    // as many frames; otherwise the arguments alone say how long it runs.
    // A screenshot name is a file of the scratch folder.
    ChildProcess::Result run(std::vector<std::string> args, int steps = 0, const std::string& screenshot = "") const {
        if (steps > 0) {
            const std::string play = out_.file("steps-" + std::to_string(steps) + ".json");
            out_.write("steps-" + std::to_string(steps) + ".json", "{\"steps\": " + std::to_string(steps) + ", \"input\": []}");
            args.insert(args.end(), {"--play", play, "--frames", std::to_string(steps), "--unthrottled"});
        }
        if (!screenshot.empty()) args.insert(args.end(), {"--screenshot", out_.file(screenshot)});
        std::vector<std::pair<std::string, std::string>> env = {
            {"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"}, {"BK_STORAGE_DIR", out_.file("storage")}};
        if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
        return ChildProcess::run(folder_ + "/bramblekeep", args, folder_, env);
    }
    // A configuration file of the scratch folder: the pack's own, starting
    // at `sceneID`; its path is given to "--config".
    std::string configStartingAt(int sceneID) const {
        std::string text;
        {
            std::ifstream in(folder_ + "/config/game-config.json");
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
        }
        const std::string key = "\"initSceneID\": ";
        const std::size_t at = text.find(key);
        if (at != std::string::npos) {
            std::size_t end = at + key.size();
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
            text.replace(at + key.size(), end - at - key.size(), std::to_string(sceneID));
        }
        const std::string name = "config-" + std::to_string(sceneID) + ".json";
        out_.write(name, text);
        return out_.file(name);
    }
    std::shared_ptr<fw::BitmapData> picture(const std::string& screenshot) const { return fw::BitmapData::fromFile(out_.file(screenshot)); }
    std::string file(const std::string& name) const { return out_.file(name); }

private:
    std::string folder_;
    ScratchFolder out_{"pack-program"};
};

}  // namespace testsupport
