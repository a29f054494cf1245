#pragma once
// Short generated tones written as Ogg Vorbis by Debian's sox, run
// directly (no shell), so no sound file comes from anywhere else.

#include <string>

namespace bkcontent {

class ToneEncoder {
public:
    struct Tone {
        std::string wave = "sine";  // sine, square, triangle, sawtooth
        double frequency = 440.0;
        double endFrequency = 0.0;  // 0: no sweep
        double seconds = 0.25;
    };

    // Raises std::runtime_error when sox is missing or fails.
    static void write(const Tone& tone, const std::string& path);
    static bool validWave(const std::string& wave);
};

}  // namespace bkcontent
