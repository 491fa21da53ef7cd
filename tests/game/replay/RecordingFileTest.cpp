// Recordings on disk: the round trip, interpolation between poses, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "game/replay/AttemptRecording.h"
#include "game/replay/RecordingFile.h"
#include "tests/support/TempDirectory.h"

namespace game::replay {
namespace {

// A drive of `seconds` at 25 poses a second along a curve, with a changing input every 0.1 s and two hits.
AttemptRecording SampleDrive(float seconds) {
    AttemptRecording r;
    r.level = 12;
    // The byte offsets in the damaged-file test count on a name of four letters here and a paint
    // of three; other lengths move everything behind them.
    r.car = "Car3";
    r.paint = "Red";
    r.completed = true;
    r.hitsLeft = 3;
    r.levelTime = seconds;
    // Both ends are included: one second gives i = 0 to 25, so 26 poses, the number the
    // damaged-file test builds its offsets on.
    for (int i = 0; i <= static_cast<int>(seconds * 25.0f); ++i) {
        const float t = static_cast<float>(i) * 0.04f;
        RecordedPose p;
        p.time = t;
        p.position = {12.3456f * std::sin(t * 0.3f), 0.0512f + 0.001f * t, -40.0f + 1.7f * t};
        p.rotation = glm::angleAxis(0.9f * t, glm::vec3(0, 1, 0)) * glm::angleAxis(0.02f, glm::vec3(1, 0, 0));
        p.steerAngle = 33.0f * std::sin(t);
        // Grows without wrapping at 360: after 6 s it is 2505 degrees, and the file has to give
        // that back.
        p.wheelTurn = 417.5f * t;
        r.poses.push_back(p);
    }
    for (int i = 0; i < static_cast<int>(seconds * 10.0f); ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        // The periods 11, 7, 9 and 5 differ, so the set of fields that change from one input to
        // the next varies along the drive.
        r.inputs.push_back({t, 0.1f * static_cast<float>(i % 11), i % 7 == 0 ? 1.0f : 0.0f, std::sin(t), i % 9 == 0 ? 1.0f : 0.0f,
                            i % 5 == 0 ? -1 : 1});
    }
    // The hit times are fixed whatever `seconds` is; in a one-second sample both lie after the
    // last pose.
    r.hits.push_back({1.25f, {1.0f, 0.4f, -3.0f}, {0.0f, 0.0f, 1.0f}, "cone"});
    r.hits.push_back({2.5f, {-2.0f, 0.7f, 5.0f}, {1.0f, 0.0f, 0.0f}, "parked car"});
    return r;
}

// A quaternion and its negative are the same rotation, hence the abs. The min keeps a dot product
// rounded just above 1 from making acos return NaN. A dot of 0.9239 gives 2 * 22.5 = 45 degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b)))));
}

// How far apart the corners of a car-sized box end up under the two rotations.
float CornerDistance(const glm::quat& a, const glm::quat& b) {
    // Measures a rotation error as a distance at the car's outline. The farthest corner is about
    // 2.8 m from the centre, so a limit of 1 mm allows roughly 0.02 degrees.
    float most = 0.0f;
    for (const glm::vec3 corner : {glm::vec3(1.0f, 0.8f, 2.5f), glm::vec3(-1.0f, 0.8f, 2.5f),
                                   glm::vec3(1.0f, -0.3f, -2.5f), glm::vec3(-1.0f, 0.8f, -2.5f)})
        most = std::max(most, glm::length(a * corner - b * corner));
    return most;
}

TEST(RecordingFile, RoundTripKeepsPosesToAMillimetreAndInputsAndHitsExactly) {
    testsupport::TempDirectory temp;
    const AttemptRecording written = SampleDrive(6.0f);
    // The temporary directory starts without a Replays folder, so the write has to create it.
    ASSERT_TRUE(WriteRecording(temp / "Replays/drive.vmrp", written).Ok());
    const engine::Result<AttemptRecording> read = ReadRecording(temp / "Replays/drive.vmrp");
    ASSERT_TRUE(read.Ok());
    const AttemptRecording& r = read.Get();
    EXPECT_EQ(r.level, 12);
    EXPECT_EQ(r.car, "Car3");
    EXPECT_EQ(r.paint, "Red");
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.hitsLeft, 3);
    EXPECT_EQ(r.levelTime, written.levelTime);
    ASSERT_EQ(r.poses.size(), written.poses.size());
    for (size_t i = 0; i < r.poses.size(); ++i) {
        SCOPED_TRACE(i);
        // Times and wheel turns must come back exactly, while position, rotation and steer angle
        // may lose a little within the limits below.
        EXPECT_EQ(r.poses[i].time, written.poses[i].time);
        EXPECT_LE(glm::length(r.poses[i].position - written.poses[i].position), 0.001f);
        EXPECT_LE(CornerDistance(r.poses[i].rotation, written.poses[i].rotation), 0.001f);
        EXPECT_NEAR(r.poses[i].steerAngle, written.poses[i].steerAngle, 0.005f);
        EXPECT_EQ(r.poses[i].wheelTurn, written.poses[i].wheelTurn);
    }
    ASSERT_EQ(r.inputs.size(), written.inputs.size());
    for (size_t i = 0; i < r.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.inputs[i].time, written.inputs[i].time);
        EXPECT_TRUE(r.inputs[i].SameInputs(written.inputs[i]));
    }
    ASSERT_EQ(r.hits.size(), 2u);
    EXPECT_EQ(r.hits[1].what, "parked car");
    EXPECT_EQ(r.hits[1].point, written.hits[1].point);
    EXPECT_EQ(r.hits[1].normal, written.hits[1].normal);
    // The recording is written to a .part file and then renamed; none may be left after a
    // successful write.
    EXPECT_FALSE(std::filesystem::exists(temp / "Replays/drive.vmrp.part"));
}

TEST(RecordingFile, SixtySecondsOfPosesAndInputsStaySmall) {
    // Poses at 25 Hz and, at worst, a new input on every 50 Hz step (the autopilot eases its pedals each step);
    // a player holding a pedal gives far fewer.
    AttemptRecording r = SampleDrive(60.0f);
    r.inputs.clear();
    for (int i = 0; i < 60 * 50; ++i) {
        const float t = static_cast<float>(i) * 0.02f;
        // The gas rises by 0.0001 a step, from 0.5 to just under 0.8, so no input equals the one
        // before and none can be dropped as unchanged.
        r.inputs.push_back({t, 0.5f + 0.0001f * static_cast<float>(i), 0.0f, std::sin(t), 0.0f, 1});
    }
    const size_t size = EncodeRecording(r).size();
    std::printf("60 s recording, an input every step: %zu bytes\n", size);
    // 1501 poses of 30 bytes take about 45 KB, which leaves some 19 bytes for each of the 3000
    // inputs.
    EXPECT_LT(size, 100u * 1024u);
}

TEST(AttemptRecording, PoseAtInterpolatesBetweenPosesAndClampsAtTheEnds) {
    AttemptRecording r;
    // The rotation is left at its default, which the expected yaw of 0 at this end takes to be the
    // identity.
    RecordedPose a;
    a.time = 1.0f;
    a.position = {0, 0, 0};
    a.steerAngle = -10.0f;
    a.wheelTurn = 0.0f;
    RecordedPose b;
    b.time = 2.0f;
    b.position = {4, 2, -8};
    b.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    b.steerAngle = 30.0f;
    b.wheelTurn = 720.0f;
    r.poses = {a, b};
    EXPECT_FLOAT_EQ(r.Duration(), 2.0f);

    struct Case {
        float time;
        glm::vec3 position;
        float yawDegrees, steer, wheel;
    };
    // At 1.25 a quarter of the way is done: x = 4 * 0.25 = 1, steer = -10 + 40 * 0.25 = 0, wheel =
    // 720 * 0.25 = 180.
    const Case cases[] = {
        {0.0f, {0, 0, 0}, 0.0f, -10.0f, 0.0f},     // before the first: the first
        {1.0f, {0, 0, 0}, 0.0f, -10.0f, 0.0f},
        {1.25f, {1, 0.5f, -2}, 22.5f, 0.0f, 180.0f},
        {1.5f, {2, 1, -4}, 45.0f, 10.0f, 360.0f},  // slerp: half the turn
        {2.0f, {4, 2, -8}, 90.0f, 30.0f, 720.0f},
        {9.0f, {4, 2, -8}, 90.0f, 30.0f, 720.0f},  // after the last: the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const RecordedPose p = r.PoseAt(c.time);
        EXPECT_LE(glm::length(p.position - c.position), 1e-5f);
        // glm::quat takes w first, so this is the identity, and the angle to it is the whole yaw.
        EXPECT_NEAR(glm::degrees(AngleBetween(p.rotation, glm::quat(1, 0, 0, 0))), c.yawDegrees, 0.01f);
        EXPECT_NEAR(p.steerAngle, c.steer, 1e-4f);
        EXPECT_NEAR(p.wheelTurn, c.wheel, 1e-3f);
    }
    // With no poses there is nothing to clamp to, and a default pose comes back.
    EXPECT_EQ(AttemptRecording{}.PoseAt(3.0f).position, glm::vec3(0.0f));
}

// The body's checksum, recomputed after a test changed the body on purpose (to reach the checks behind it).
void Reseal(std::vector<std::uint8_t>& bytes) {
    // The standard reflected CRC-32, kept apart from the code under test. It runs over the body
    // alone: the 12 header bytes and the 4 checksum bytes at the end are left out. The buffer must
    // hold at least those last 4 bytes.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i + 4 < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

TEST(RecordingFile, DamagedFilesAreOneLogLineAndAnError) {
    // The 26 poses of this sample put the pose count at byte 36 and the first input's mask at byte
    // 828. A change to SampleDrive or to the file layout means working both out again.
    const std::vector<std::uint8_t> good = EncodeRecording(SampleDrive(1.0f));
    // Where the pose count sits: after level (4), "Car3" (2+4), "Red" (2+3), completed (1), hits (4), time (4).
    const size_t poseCountAt = 12 + 4 + 6 + 5 + 1 + 4 + 4;
    // The first input's mask of changed fields: after the 26 poses of 30 bytes, the input count and its time.
    const size_t firstInputMaskAt = poseCountAt + 4 + 26 * 30 + 4 + 4;
    // `damage` alters a copy of the good bytes, and `reason` is a part of the message expected for
    // it.
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* reason;
    };
    // The header holds the magic at byte 0, the version at 4 and the body size at 8. Damage inside
    // the body is caught by the checksum first, as the flipped byte shows, so the cases aimed at
    // later checks call Reseal.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "not a recording"},
        {"other magic", [](auto& b) { b[0] = 'X'; }, "not a recording"},
        {"future version", [](auto& b) { b[4] = 2; }, "format version 2"},
        {"version zero", [](auto& b) { b[4] = 0; }, "format version 0"},
        {"cut in the header", [](auto& b) { b.resize(9); }, "not a recording"},
        {"cut in the body", [](auto& b) { b.resize(b.size() / 2); }, "cut short"},
        {"last byte missing", [](auto& b) { b.pop_back(); }, "cut short"},
        {"bytes after the end", [](auto& b) { b.push_back(0); }, "after its end"},
        {"flipped byte", [](auto& b) { b[40] ^= 0x10; }, "checksum"},
        {"huge body size", [](auto& b) { b[8] = b[9] = b[10] = b[11] = 0xFF; }, "cut short"},
        {"pose count beyond the file",
         [&](auto& b) {
             // The highest byte of the little-endian count: 26 becomes 0x7F00001A, over two
             // billion poses.
             b[poseCountAt + 3] = 0x7F;
             Reseal(b);
         },
         "pose count"},
        {"zero rotation",
         [&](auto& b) {
             // The rotation sits behind the pose's time (4 bytes) and position (12). All zeros
             // have no length and cannot be a rotation.
             for (size_t i = poseCountAt + 4 + 16; i < poseCountAt + 4 + 24; ++i) b[i] = 0;
             Reseal(b);
         },
         "unit quaternion"},
        {"pose time not a number",
         [&](auto& b) {
             // The first pose's time is 0.0, four zero bytes; these two make it 0x7FC00000, a
             // float NaN.
             b[poseCountAt + 4 + 2] = 0xC0;
             b[poseCountAt + 4 + 3] = 0x7F;
             Reseal(b);
         },
         "not a number"},
        {"input changes an unknown field",
         [&](auto& b) {
             b[firstInputMaskAt] |= 0x80;
             Reseal(b);
         },
         "unknown field"},
    };
    testsupport::TempDirectory temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        const std::filesystem::path path = temp / "damaged.vmrp";
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the read. Truncating drops what a longer case left behind.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A new capture for each case, so the count of one covers this read alone.
        engine::LogCapture log;
        const engine::Result<AttemptRecording> read = ReadRecording(path);
        ASSERT_FALSE(read.Ok());
        EXPECT_NE(read.Failure().message.find(c.reason), std::string::npos) << read.Failure().message;
        EXPECT_EQ(log.Count("[Replay]"), 1) << log.Text();
        EXPECT_TRUE(log.Contains("damaged.vmrp")) << log.Text();
    }
}

TEST(RecordingFile, AMissingFileIsAnErrorWithoutALogLine) {
    testsupport::TempDirectory temp;
    // Unlike a damaged file, a missing one must stay silent.
    engine::LogCapture log;
    EXPECT_FALSE(ReadRecording(temp / "none.vmrp").Ok());
    EXPECT_EQ(log.Text(), "");
}

TEST(RecordingFile, AFailedWriteKeepsTheOldFile) {
    testsupport::TempDirectory temp;
    const std::filesystem::path path = temp / "kept.vmrp";
    ASSERT_TRUE(WriteRecording(path, SampleDrive(1.0f)).Ok());
    // A folder where the temporary file would go makes the write fail before the rename.
    std::filesystem::create_directory(temp / "kept.vmrp.part");
    engine::LogCapture log;
    AttemptRecording other = SampleDrive(2.0f);
    // A level other than the sample's 12 shows below which of the two recordings the file holds.
    other.level = 40;
    EXPECT_FALSE(WriteRecording(path, other).Ok());
    EXPECT_EQ(log.Count("[Replay]"), 1);
    const engine::Result<AttemptRecording> read = ReadRecording(path);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Get().level, 12);
}

}  // namespace
}  // namespace game::replay
