/*
 * Generates sine tones by running sox as a child process. Every file goes into one folder, which
 * is created again if it has vanished; an empty BK_TEST_TMP counts as unset.
 */
#include "support/OggFiles.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bkcontent/QuietProcess.h"

namespace testsupport {

std::string OggFiles::folder() {
    const char* base = std::getenv("BK_TEST_TMP");
    std::filesystem::path dir = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    dir /= "ogg";
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool OggFiles::available() {
    // The static makes sox run once per process; later calls reuse the answer.
    static const bool found = bkcontent::QuietProcess::run({"sox", "--version"});
    return found;
}

// The same name used twice in one process gives the same path: "beep" in process 4321 is always
// beep-4321.ogg.
std::string OggFiles::tone(const std::string& name, double seconds, int rate, int channels, double frequency) {
    // The process id keeps tests that run side by side apart.
    const std::string path = folder() + "/" + name + "-" + std::to_string(getpid()) + ".ogg";
    const bool ok =
        bkcontent::QuietProcess::run({"sox", "-q", "-n", "-r", std::to_string(rate), "-c", std::to_string(channels),
                                      path, "synth", std::to_string(seconds), "sine", std::to_string(frequency), "vol",
                                      "0.5"});
    return ok ? path : std::string();
}

}  // namespace testsupport
