#include "bkcontent/ToneEncoder.h"

#include <cstdio>
#include <stdexcept>

#include "bkcontent/QuietProcess.h"

namespace bkcontent {

namespace {

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

}  // namespace

bool ToneEncoder::validWave(const std::string& w) {
    return w == "sine" || w == "square" || w == "triangle" || w == "sawtooth";
}

void ToneEncoder::write(const Tone& tone, const std::string& path) {
    std::string freq = number(tone.frequency);
    if (tone.endFrequency > 0) {
        freq += ':';
        freq += number(tone.endFrequency);
    }
    const std::string secs = number(tone.seconds);
    const std::string fade = number(tone.seconds < 0.1 ? tone.seconds / 4 : 0.05);
    // -R: sox's repeatable mode, so that the Ogg stream's serial number
    // (random otherwise) and with it the file's bytes are the same on
    // every build.
    if (!QuietProcess::run({"sox", "-R", "-q", "-n", "-r", "22050", "-c", "1", path, "synth", secs, tone.wave, freq, "vol", "0.4", "fade",
              "0", secs, fade}))
        throw std::runtime_error("sox could not write " + path + " (is sox installed? bash tools/setup.sh)");
}

}  // namespace bkcontent
