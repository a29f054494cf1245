#pragma once
// The program's command-line options, for tests, benchmarks and a first
// look without playing:
//   --frames N         run N frames, then exit with code 0
//   --unthrottled      run frames back to back instead of at the frame rate
//   --screenshot FILE  write the last frame's picture as PNG on exit
//   --config FILE      read the configuration from FILE instead of
//                      config/game-config.json (both from the working folder)
//   --backend NAME     "sdl" (the default) or "dummy": no display needed,
//                      nothing drawn
//   --play FILE        play the playthrough FILE (from the working folder):
//                      its input at its steps, one engine step per frame;
//                      a road leg ends the run when it is over

#include <string>
#include <vector>

class RunOptions final {
public:
    // 0: no limit.
    int frames = 0;
    bool unthrottled = false;
    std::string screenshot;
    // Empty: the default configuration file.
    std::string config;
    // "sdl", "dummy", or empty: the back end the framework was left on.
    std::string backend;
    // Empty: no playthrough.
    std::string play;

    // An unknown option or a bad value raises a text error naming it.
    static RunOptions parse(const std::vector<std::string>& args);
    static std::string usage();

    // The options of this run.
    static RunOptions& current();
};
