#pragma once
// Ogg Vorbis files made at test time with Debian's sox, so no sound file
// comes from elsewhere.

#include <string>

namespace testsupport {

class OggFiles {
public:
    // The folder for generated files: $BK_TEST_TMP (or the system's temp
    // folder) plus "/ogg"; created on first use.
    static std::string folder();
    // A sine tone; returns the path, or "" when the encoder failed.
    static std::string tone(const std::string& name, double seconds, int rate = 44100, int channels = 1, double frequency = 440.0);
    // Whether sox is installed (tests that need files skip without it).
    static bool available();
};

}  // namespace testsupport
