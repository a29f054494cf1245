#pragma once
// Ogg Vorbis files: decoded whole for effects, or decoded while they play
// for music. libvorbisfile, the reference decoder, does the decoding.

#include "framework/media/PcmBuffer.h"
#include "framework/media/SampleSource.h"

#include <memory>
#include <string>

struct OggVorbis_File;

namespace fw {

class VorbisStream final : public SampleSource {
public:
    // A sound decoded whole may hold at most this many samples (all channels
    // together): 64 Mi, 128 MB, over ten minutes of 48 kHz stereo. A file
    // that decodes to more is refused rather than filling the memory.
    static constexpr std::int64_t MAX_DECODED_SAMPLES = std::int64_t{1} << 26;

    // Null when the file is missing or is no Ogg Vorbis stream; a stream
    // damaged part way, or too long to decode whole, is traced too.
    static std::unique_ptr<VorbisStream> open(const std::string& path);
    static std::shared_ptr<const PcmBuffer> decodeWhole(const std::string& path);

    ~VorbisStream() override;
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const override { return channels_; }
    int rate() const override { return rate_; }
    std::int64_t lengthFrames() const override { return length_; }
    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;

private:
    VorbisStream();

    std::unique_ptr<OggVorbis_File> file_;
    bool opened_ = false;
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t length_ = -1;
};

}  // namespace fw
