#pragma once
// The time-trial texts go to the drawing context through here, so a
// watcher (the tests, the benchmark) sees each text with its position.
#include <functional>
#include <string>

namespace com::tessary::graphics {
class G;
}

namespace scripts::timetrials {

class HudText {
public:
    using Watcher = std::function<void(const std::string& text, double x, double y)>;

    HudText() = delete;
    static void draw(com::tessary::graphics::G& g, const std::string& text, double x, double y);
    // A number in its shortest decimal form, at most 15 digits ("3", "2.5").
    static std::string number(double value);
    // Empty: nobody watches.
    static void watch(Watcher watcher);

private:
    static inline Watcher watcher_;
};

}  // namespace scripts::timetrials
