#include "framework/media/VorbisStream.h"

// libstb carries the decoder; the header would otherwise bring its body.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cstdlib>

namespace fw {

std::unique_ptr<VorbisStream> VorbisStream::open(const std::string& path) {
    int error = 0;
    stb_vorbis* handle = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!handle) return nullptr;
    auto stream = std::make_unique<VorbisStream>(handle);
    if (stream->channels_ <= 0 || stream->rate_ <= 0) return nullptr;
    return stream;
}

std::shared_ptr<const PcmBuffer> VorbisStream::decodeWhole(const std::string& path) {
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &output);
    if (frames < 0 || channels <= 0 || rate <= 0) {
        std::free(output);
        return nullptr;
    }
    std::vector<std::int16_t> samples(output, output + static_cast<std::size_t>(frames) * channels);
    std::free(output);
    return std::make_shared<const PcmBuffer>(channels, rate, std::move(samples));
}

VorbisStream::VorbisStream(stb_vorbis* handle) : handle_(handle) {
    const stb_vorbis_info info = stb_vorbis_get_info(handle_);
    channels_ = info.channels;
    rate_ = static_cast<int>(info.sample_rate);
    const unsigned int samples = stb_vorbis_stream_length_in_samples(handle_);
    length_ = samples > 0 ? static_cast<std::int64_t>(samples) : -1;
}

VorbisStream::~VorbisStream() { stb_vorbis_close(handle_); }

int VorbisStream::read(float* out, int frames) {
    return stb_vorbis_get_samples_float_interleaved(handle_, channels_, out, frames * channels_);
}

bool VorbisStream::seek(std::int64_t frame) {
    if (frame < 0) return false;
    if (frame == 0) return stb_vorbis_seek_start(handle_) != 0;
    if (length_ >= 0 && frame >= length_) return false;
    return stb_vorbis_seek(handle_, static_cast<unsigned int>(frame)) != 0;
}

}  // namespace fw
