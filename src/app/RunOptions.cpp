/*
 * Turns the command line into a RunOptions value in one pass from left to right, throwing at the
 * first bad argument. The result is returned, not stored: main assigns it to current(), where
 * Universal later looks for the playthrough. A repeated option overwrites its earlier value.
 */
#include "app/RunOptions.h"

#include "runtime/ScriptError.h"

#include <charconv>

RunOptions RunOptions::parse(const std::vector<std::string>& args) {
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like: "--play --frames" makes "--frames" the file
        // name.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw rt::ScriptError("Option " + a + " needs a value\n" + usage());
            return args[++i];
        };
        if (a == "--frames") {
            const std::string& v = value();
            int n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character it cannot use, so "12x" converts to 12 and
            // is caught by the end check; a number too large for int sets ec.
            if (ec != std::errc() || end != v.data() + v.size() || n <= 0)
                throw rt::ScriptError("Option --frames wants a positive whole number, not \"" + v + "\"");
            options.frames = n;
        } else if (a == "--unthrottled") {
            options.unthrottled = true;
        } else if (a == "--screenshot") {
            options.screenshot = value();
        } else if (a == "--config") {
            options.config = value();
        } else if (a == "--backend") {
            options.backend = value();
            if (options.backend != "sdl" && options.backend != "dummy")
                throw rt::ScriptError("Option --backend wants sdl or dummy, not \"" + options.backend + "\"");
        } else if (a == "--play") {
            options.play = value();
        } else {
            throw rt::ScriptError("Unknown option " + a + "\n" + usage());
        }
    }
    return options;
}

std::string RunOptions::usage() {
    return "Options: --frames N (run N frames and exit), --unthrottled (no frame-rate wait), --screenshot FILE (PNG of the last frame), "
           "--config FILE (the configuration to read instead of config/game-config.json), --backend sdl|dummy (dummy: no display needed, "
           "nothing drawn), --play FILE (play the playthrough or road leg FILE, one engine step per frame)";
}

RunOptions& RunOptions::current() {
    static RunOptions options;
    return options;
}
