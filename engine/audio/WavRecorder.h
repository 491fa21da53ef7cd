// Streams mixed sound into a WAV file as it is made, so a long headless run never holds its recording in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class WavRecorder {
public:
    // Creates (or truncates) `file` and writes a header for 16-bit PCM; fails with the reason when the file cannot
    // be created.
    [[nodiscard]] static Result<std::unique_ptr<WavRecorder>> Create(const std::filesystem::path& file, int channels,
                                                                     int sampleRate);
    // Finishes the file if Finish() was not called; a failure then is logged.
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    // Appends interleaved float samples (-1..1, clipped beyond) as 16-bit ones; whole frames only.
    void Append(std::span<const float> interleaved);
    // Writes the sizes into the header and closes the file; fails when a write failed or the sound outgrew what
    // a WAV file can hold (4 GiB). Later calls return the first call's outcome.
    [[nodiscard]] Status Finish();

    [[nodiscard]] std::uint64_t Frames() const { return dataBytes / (2u * static_cast<std::uint64_t>(channels)); }
    [[nodiscard]] const std::filesystem::path& File() const { return file; }

private:
    WavRecorder(std::filesystem::path file, int channels, int sampleRate);

    std::filesystem::path file;
    int channels;
    int sampleRate;
    std::ofstream stream;
    std::uint64_t dataBytes = 0;
    bool tooLong = false;
    bool finished = false;
    std::optional<Error> failure;
    std::vector<std::int16_t> pcm;
    std::vector<std::uint8_t> bytes;
};

}  // namespace engine
