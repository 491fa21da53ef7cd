// A decoded sound (16-bit PCM, mono or stereo) that sources play; loaded from WAV or OGG, or built from samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioClipData;

// A cheap handle to shared, immutable sample data: copies refer to the same sound. An empty clip plays nothing.
class AudioClip {
public:
    AudioClip() = default;

    // Reads a WAV or OGG Vorbis file (the format is taken from the file's first bytes, not its name). A missing or
    // malformed file logs one line naming the file and the reason and gives an empty clip.
    [[nodiscard]] static AudioClip LoadFile(const std::string& path);
    // Same from bytes already in memory; name is used in log lines and as the clip's name.
    [[nodiscard]] static AudioClip LoadMemory(std::span<const std::uint8_t> bytes, const std::string& name);
    // Wraps interleaved samples; channels must be 1 or 2 and sampleRate positive, else an empty clip is logged.
    [[nodiscard]] static AudioClip FromSamples(std::string name, int channels, int sampleRate,
                                               std::vector<std::int16_t> samples);

    bool Empty() const { return data == nullptr; }
    explicit operator bool() const { return !Empty(); }

    // "" for an empty clip; otherwise the file name without folder and extension, or the name given.
    const std::string& Name() const;
    int Channels() const;
    int SampleRate() const;
    std::size_t Frames() const;
    // Length in seconds at pitch 1.
    float Length() const;
    // Interleaved samples, Frames() * Channels() of them.
    std::span<const std::int16_t> Samples() const;

    // The shared data, for the audio layer's own use (buffer upload).
    const std::shared_ptr<const AudioClipData>& Data() const { return data; }

    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data == b.data; }

private:
    explicit AudioClip(std::shared_ptr<const AudioClipData> shared) : data(std::move(shared)) {}

    std::shared_ptr<const AudioClipData> data;
};

}  // namespace engine
