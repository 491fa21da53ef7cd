// Writing 16-bit PCM WAV files: generated sounds and captured output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

inline constexpr std::size_t kWavHeaderBytes = 44;

// The header of a canonical RIFF/WAVE file whose data chunk holds `dataBytes` of interleaved 16-bit samples.
[[nodiscard]] std::array<std::uint8_t, kWavHeaderBytes> EncodeWavHeader(int channels, int sampleRate, std::uint32_t dataBytes);

// Appends samples to `out` as a WAV data chunk stores them (16-bit little-endian).
void AppendWavSamples(std::span<const std::int16_t> samples, std::vector<std::uint8_t>& out);

// The bytes of a canonical RIFF/WAVE file holding interleaved 16-bit samples.
[[nodiscard]] std::vector<std::uint8_t> EncodeWav(int channels, int sampleRate, std::span<const std::int16_t> samples);

// Writes EncodeWav's bytes to path; false (with a log line) when the file cannot be written.
[[nodiscard]] bool WriteWavFile(const std::string& path, int channels, int sampleRate,
                                std::span<const std::int16_t> samples);

}  // namespace engine
