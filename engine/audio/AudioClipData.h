// The shared sample data behind AudioClip and the device buffer made from it (internal to engine/audio).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClipData {
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    // The device buffer holding these samples, made on first play. Valid only while bufferGeneration matches the
    // open device's generation: closing a device deletes its buffers and a later device uploads again.
    mutable unsigned buffer = 0;
    mutable std::uint64_t bufferGeneration = 0;

    AudioClipData() = default;
    AudioClipData(const AudioClipData&) = delete;
    AudioClipData& operator=(const AudioClipData&) = delete;
    // Frees the device buffer when the device that made it is still open.
    ~AudioClipData();
};

}  // namespace engine
