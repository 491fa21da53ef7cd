// Writing 16-bit PCM WAV files.
#include "engine/audio/WavWriter.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// RIFF is little-endian whatever the machine.
void PutLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
    // Lowest byte first: 300 is 0x012C, so two bytes come out as 2C 01.
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The array type accepts only four-character literals plus their terminator, so a tag of the wrong
// length does not compile. The terminator is not written.
void PutTag(std::uint8_t* at, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(tag[i]);
}

}  // namespace

// Fills the fixed header field by field at its byte offsets. For stereo at 44100 Hz, a frame is 4
// bytes and the byte rate is 176400.
std::array<std::uint8_t, kWavHeaderBytes> EncodeWavHeader(int channels, int sampleRate, std::uint32_t dataBytes) {
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::array<std::uint8_t, kWavHeaderBytes> header{};
    std::uint8_t* p = header.data();
    PutTag(p + 0, "RIFF");
    // Counts what follows this field: 36 more header bytes plus the samples. dataBytes must not
    // exceed 4294967259, or the 32-bit sum wraps.
    PutLittleEndian(p + 4, 36 + dataBytes, 4);
    PutTag(p + 8, "WAVE");
    PutTag(p + 12, "fmt ");
    PutLittleEndian(p + 16, 16, 4);  // format chunk size
    PutLittleEndian(p + 20, 1, 2);   // integer PCM
    PutLittleEndian(p + 22, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(p + 24, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(p + 28, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    PutLittleEndian(p + 32, blockAlign, 2);
    PutLittleEndian(p + 34, 16, 2);  // bits per sample
    PutTag(p + 36, "data");
    PutLittleEndian(p + 40, dataBytes, 4);
    return header;
}

void AppendWavSamples(std::span<const std::int16_t> samples, std::vector<std::uint8_t>& out) {
    // Remembers the old end, so existing content such as a header is kept and samples land after
    // it.
    const std::size_t start = out.size();
    out.resize(start + samples.size() * sizeof(std::int16_t));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
        PutLittleEndian(out.data() + start + 2 * i, static_cast<std::uint16_t>(samples[i]), 2);
    }
}

// Builds the whole file in memory, whereas WavRecorder sends the same header and sample encoding
// out in blocks.
std::vector<std::uint8_t> EncodeWav(int channels, int sampleRate, std::span<const std::int16_t> samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    const std::array<std::uint8_t, kWavHeaderBytes> header = EncodeWavHeader(channels, sampleRate, dataBytes);
    std::vector<std::uint8_t> out(header.begin(), header.end());
    AppendWavSamples(samples, out);
    return out;
}

bool WriteWavFile(const std::string& path, int channels, int sampleRate, std::span<const std::int16_t> samples) {
    const std::vector<std::uint8_t> bytes = EncodeWav(channels, sampleRate, samples);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Writing to a stream that failed to open does nothing and leaves it failed, so an unopenable
    // path is reported here too.
    if (!file) {
        Log::Error("cannot write sound file '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace engine
