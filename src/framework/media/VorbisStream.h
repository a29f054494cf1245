#pragma once
// Ogg Vorbis files: decoded whole for effects, or decoded while they play
// for music.

#include "framework/media/PcmBuffer.h"
#include "framework/media/SampleSource.h"

#include <memory>
#include <string>

struct stb_vorbis;

namespace fw {

class VorbisStream final : public SampleSource {
public:
    // Null when the file is missing or is no Ogg Vorbis stream.
    static std::unique_ptr<VorbisStream> open(const std::string& path);
    static std::shared_ptr<const PcmBuffer> decodeWhole(const std::string& path);

    explicit VorbisStream(stb_vorbis* handle);
    ~VorbisStream() override;
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const override { return channels_; }
    int rate() const override { return rate_; }
    std::int64_t lengthFrames() const override { return length_; }
    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;

private:
    stb_vorbis* handle_;
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t length_ = -1;
};

}  // namespace fw
