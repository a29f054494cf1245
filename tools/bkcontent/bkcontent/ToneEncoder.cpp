#include "bkcontent/ToneEncoder.h"

#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bkcontent {

namespace {

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool ToneEncoder::validWave(const std::string& w) {
    return w == "sine" || w == "square" || w == "triangle" || w == "sawtooth";
}

void ToneEncoder::write(const Tone& tone, const std::string& path) {
    std::string freq = number(tone.frequency);
    if (tone.endFrequency > 0) freq += ":" + number(tone.endFrequency);
    const std::string secs = number(tone.seconds);
    const std::string fade = number(tone.seconds < 0.1 ? tone.seconds / 4 : 0.05);
    if (!run({"sox", "-q", "-n", "-r", "22050", "-c", "1", path, "synth", secs, tone.wave, freq, "vol", "0.4", "fade",
              "0", secs, fade}))
        throw std::runtime_error("sox could not write " + path + " (is sox installed? bash tools/setup.sh)");
}

}  // namespace bkcontent
