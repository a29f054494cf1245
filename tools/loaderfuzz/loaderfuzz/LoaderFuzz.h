#pragma once
// The fuzz targets of the loaders: each takes arbitrary bytes as one file
// and runs it through the loader and what follows a successful load. Bad
// input may raise the loaders' text errors; anything else (a crash, a
// sanitizer report, another exception, a hang) is a fault. Shared by the
// libFuzzer programs and by the test that replays the saved corpus.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace loaderfuzz {

class LoaderFuzz {
public:
    using Entry = int (*)(const std::uint8_t* data, std::size_t size);
    struct Target {
        const char* name;
        Entry entry;
    };

    // The JSON configuration (Config::loadFromString), then written back.
    static int config(const std::uint8_t* data, std::size_t size);
    // An asset manifest, parsed, written back and parsed again.
    static int manifest(const std::uint8_t* data, std::size_t size);
    // A stored shared object, decoded, encoded and decoded again.
    static int slot(const std::uint8_t* data, std::size_t size);
    // An image (PNG, or JPEG through the same entry).
    static int png(const std::uint8_t* data, std::size_t size);
    // An Ogg Vorbis file, decoded whole and streamed with a seek.
    static int ogg(const std::uint8_t* data, std::size_t size);
    // One of the four data files through Data (the first byte picks which;
    // the other three come from the sample game), then every resource,
    // behaviour and the game model.
    static int data(const std::uint8_t* data, std::size_t size);

    static const std::vector<Target>& targets();
    // The folder of a target's saved corpus in the source tree.
    static std::string corpusFolder(const std::string& target);
};

}  // namespace loaderfuzz
