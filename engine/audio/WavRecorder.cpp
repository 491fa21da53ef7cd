// Streaming WAV recording: a placeholder header, the samples as they come, the sizes written at the end.
#include "engine/audio/WavRecorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The RIFF size field counts the header after its first 8 bytes too, and must fit 32 bits.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - (kWavHeaderBytes - 8);

// Scales by 32767 on both sides, so -1 gives -32767 and -32768 is never produced. A half rounds
// away from zero: 0.5 becomes 16383.5, then 16384. NaN and infinities become silence, because
// clamping cannot tame a NaN and lround needs a finite value.
std::int16_t ToPcm16(float sample) {
    const float clipped = std::clamp(std::isfinite(sample) ? sample : 0.0f, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
}

}  // namespace

WavRecorder::WavRecorder(std::filesystem::path path, int channelCount, int rate)
    : file(std::move(path)), channels(channelCount), sampleRate(rate) {}

Result<std::unique_ptr<WavRecorder>> WavRecorder::Create(const std::filesystem::path& file, int channels,
                                                         int sampleRate) {
    if (!VELMORA_ASSERT(channels >= 1 && sampleRate > 0, "a WAV recording needs channels and a sample rate")) {
        return Error{"bad recording format", std::nullopt};
    }
    // Uses new directly because the constructor is private and out of reach of std::make_unique.
    std::unique_ptr<WavRecorder> recorder(new WavRecorder(file, channels, sampleRate));
    recorder->stream.open(file, std::ios::binary | std::ios::trunc);
    // Holds the header's place with a data size of zero; Finish overwrites it once the size is
    // known.
    const std::array<std::uint8_t, kWavHeaderBytes> header = EncodeWavHeader(channels, sampleRate, 0);
    recorder->stream.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // A failed open leaves the stream in a failed state, so this single test covers both the open
    // and the write.
    if (!recorder->stream) {
        recorder->finished = true;  // nothing to complete, nothing more to report
        return Error{"cannot create sound file '" + file.string() + "'", std::nullopt};
    }
    return recorder;
}

WavRecorder::~WavRecorder() {
    if (finished) return;
    if (Status status = Finish(); !status) Log::Error(status.Failure().message);
}

void WavRecorder::Append(std::span<const float> interleaved) {
    if (!VELMORA_ASSERT(!finished, "WavRecorder::Append after Finish")) return;
    // With two channels, five floats would end in half a frame and swap left and right in
    // everything after it.
    if (!VELMORA_ASSERT(interleaved.size() % static_cast<std::size_t>(channels) == 0, "Append takes whole frames")) return;
    if (tooLong || failure) return;
    // A block that would pass the limit is dropped whole, and so are all later ones, even if a
    // smaller one would fit. The file thus ends early but has no gap in the middle.
    if (dataBytes + interleaved.size() * sizeof(std::int16_t) > kMaxDataBytes) {
        tooLong = true;
        return;
    }
    // Both scratch vectors are members so that their storage is reused from block to block.
    pcm.resize(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), ToPcm16);
    bytes.clear();
    AppendWavSamples(pcm, bytes);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    dataBytes += bytes.size();
    if (!stream) failure = Error{"cannot write sound file '" + file.string() + "'", std::nullopt};
}

Status WavRecorder::Finish() {
    if (!finished) {
        finished = true;
        // The narrowing cast loses nothing, as Append keeps dataBytes within kMaxDataBytes.
        const std::array<std::uint8_t, kWavHeaderBytes> header =
            EncodeWavHeader(channels, sampleRate, static_cast<std::uint32_t>(dataBytes));
        stream.seekp(0);
        stream.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        stream.close();
        // Tested after close, which flushes buffered bytes and can itself fail. A failure already
        // stored by Append is kept, and either one takes precedence over the length limit.
        if (!failure && !stream) failure = Error{"cannot write sound file '" + file.string() + "'", std::nullopt};
        if (!failure && tooLong) {
            failure = Error{"sound file '" + file.string() + "' stops at 4 GiB, the most a WAV file holds", std::nullopt};
        }
    }
    if (failure) return *failure;
    return Success();
}

}  // namespace engine
