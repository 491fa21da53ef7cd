// Writing 16-bit PCM WAV files: generated sounds and captured output.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The bytes of a canonical RIFF/WAVE file holding interleaved 16-bit samples.
[[nodiscard]] std::vector<std::uint8_t> EncodeWav(int channels, int sampleRate, std::span<const std::int16_t> samples);

// Writes EncodeWav's bytes to path; false (with a log line) when the file cannot be written.
[[nodiscard]] bool WriteWavFile(const std::string& path, int channels, int sampleRate,
                                std::span<const std::int16_t> samples);

}  // namespace engine
