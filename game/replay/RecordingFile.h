// Recordings on disk: a small versioned binary format of our own ("VMRP", little-endian), written atomically.
//
// Layout (version 1): magic "VMRP", u16 version, u16 reserved (0), u32 length of the body, the body, then a
// CRC-32 of the body. Body: i32 level, text car, text paint (u16 length + UTF-8), u8 completed, i32 hits left,
// f32 level time; u32 pose count and per pose f32 time, i32 x3 position in millimetres, i16 x4 rotation (unit
// quaternion x, y, z, w times 32767), i16 steer angle in hundredths of a degree, f32 wheel turn; u32 input
// count and per input f32 time, u8 mask of the fields that changed since the previous input (the first against
// all zero: 1 gas, 2 brake, 4 steer, 8 handbrake, 16 gear), then those of f32 gas, brake, steer, handbrake and
// i8 gear, in that order; u32 hit count and per hit f32 time, f32 x3 point, f32 x3 normal, text what.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/replay/AttemptRecording.h"

namespace game::replay {

inline constexpr std::uint16_t RecordingFormatVersion = 1;

// The bytes of a recording in the format above.
[[nodiscard]] std::vector<std::uint8_t> EncodeRecording(const AttemptRecording& recording);
// The recording in `bytes`; a wrong magic, a newer version, a damaged or short body is an error saying which.
[[nodiscard]] engine::Result<AttemptRecording> DecodeRecording(const std::vector<std::uint8_t>& bytes);

// Writes beside `path` and renames over it, so a reader never sees half a file. Creates the folder. A failure
// is one log line and an error; the old file, if any, stays.
[[nodiscard]] engine::Status WriteRecording(const std::filesystem::path& path, const AttemptRecording& recording);
// Reads and decodes `path`. A missing file is an error without a log line (no attempt yet); a file that cannot
// be read or decoded is one log line naming the file and the reason, and an error.
[[nodiscard]] engine::Result<AttemptRecording> ReadRecording(const std::filesystem::path& path);

}  // namespace game::replay
