/*
 * Opens an Ogg Vorbis file through libvorbisfile and delivers its audio in two ways: decodeWhole()
 * collects the entire sound as 16-bit samples, while read() and seek() decode floats on demand.
 * Both paths start from open(), which records the channel count, rate and length. A later link
 * with another channel count ends the sound there. Lost pages are skipped; any other decoder error
 * makes decodeWhole() return null, while read() returns the frames it already has.
 */
#include "framework/media/VorbisStream.h"

#include "runtime/Trace.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>

namespace fw {

namespace {

constexpr const char* kClass = "fw.media.VorbisStream";

// Stops at the first broken link of a chain; a hole (lost pages) is skipped.
bool fatal(long result) { return result < 0 && result != OV_HOLE; }

}  // namespace

VorbisStream::VorbisStream() : file_(std::make_unique<OggVorbis_File>()) {}

VorbisStream::~VorbisStream() {
    if (opened_) ov_clear(file_.get());
}

std::unique_ptr<VorbisStream> VorbisStream::open(const std::string& path) {
    std::unique_ptr<VorbisStream> stream(new VorbisStream());
    // The caller says which asset is no sound.
    if (ov_fopen(path.c_str(), stream->file_.get()) != 0) return nullptr;
    // Set before the checks below, so an early return still lets the destructor call ov_clear;
    // after a failed ov_fopen there is nothing to clear.
    stream->opened_ = true;
    const vorbis_info* info = ov_info(stream->file_.get(), -1);
    if (!info || info->channels <= 0 || info->rate <= 0 || info->rate > 1000000) return nullptr;
    stream->channels_ = info->channels;
    stream->rate_ = static_cast<int>(info->rate);
    const ogg_int64_t total = ov_pcm_total(stream->file_.get(), -1);
    // An error code or an empty total becomes -1, which seek() takes as an unknown length.
    stream->length_ = total > 0 ? static_cast<std::int64_t>(total) : -1;
    return stream;
}

std::shared_ptr<const PcmBuffer> VorbisStream::decodeWhole(const std::string& path) {
    auto stream = open(path);
    if (!stream) return nullptr;
    OggVorbis_File* vf = stream->file_.get();
    std::vector<std::int16_t> samples;
    if (stream->length_ > 0)
        samples.reserve(static_cast<std::size_t>(std::min(stream->length_ * stream->channels_, MAX_DECODED_SAMPLES)));
    constexpr int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    char chunk[16384];
    for (;;) {
        int section = 0;
        // Signed 16-bit samples in the machine's own byte order, so the chunk can be copied as
        // int16_t without swapping.
        const long got = ov_read(vf, chunk, sizeof chunk, bigEndian, 2, 1, &section);
        if (got == 0) break;
        if (fatal(got)) {
            RT_TRACE(kClass, "Ogg Vorbis stream damaged in " + path + " (error " + std::to_string(got) + ")");
            return nullptr;
        }
        if (got < 0) continue;
        // Every link must keep the first one's layout.
        const vorbis_info* info = ov_info(vf, section);
        if (!info || info->channels != stream->channels_) break;
        const std::size_t count = static_cast<std::size_t>(got) / 2;
        if (static_cast<std::int64_t>(samples.size() + count) > MAX_DECODED_SAMPLES) {
            RT_TRACE(kClass, "Sound " + path + " decodes to more than " + std::to_string(MAX_DECODED_SAMPLES) + " samples; refused");
            return nullptr;
        }
        const auto* first = reinterpret_cast<const std::int16_t*>(chunk);
        samples.insert(samples.end(), first, first + count);
    }
    // Keeps whole frames only: 7 stereo samples are cut to 6.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(stream->channels_));
    return std::make_shared<const PcmBuffer>(stream->channels_, stream->rate_, std::move(samples));
}

// Turns the decoder's one-array-per-channel output into interleaved frames. A result below
// `frames` means the end, damage or a changed channel count.
int VorbisStream::read(float* out, int frames) {
    int done = 0;
    while (done < frames) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(file_.get(), &pcm, frames - done, &section);
        if (got == 0 || fatal(got)) break;
        if (got < 0) continue;
        const vorbis_info* info = ov_info(file_.get(), section);
        if (!info || info->channels != channels_) break;
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < channels_; ++c) *out++ = std::clamp(pcm[c][i], -1.0f, 1.0f);
        }
        done += static_cast<int>(got);
    }
    return done;
}

bool VorbisStream::seek(std::int64_t frame) {
    if (frame < 0) return false;
    // With a known length of 100, frame 99 is accepted and 100 refused.
    if (length_ >= 0 && frame >= length_ && frame != 0) return false;
    return ov_pcm_seek(file_.get(), static_cast<ogg_int64_t>(frame)) == 0;
}

}  // namespace fw
