// Loading clips from WAV and OGG files, and the clear failures on missing or malformed ones.
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "LoopbackFixture.h"
#include "engine/audio/WavWriter.h"
#include "tests/support/TempDirectory.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

const std::string kStereoOgg = std::string(AUDIO_FIXTURE_DIR) + "/StereoTone.ogg";

// A folder of its own for each test's files.
class AudioClipTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (folder / name).string();
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete before its path is returned. Empty bytes still create an empty file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    testsupport::TempDirectory temp{"velmora-audio-clips"};
    // A reference into temp, so temp must stay declared first: members are initialised in
    // declaration order.
    const fs::path& folder = temp.Path();
};

// One channel of a clip as floats in a stereo layout, for MeasureFrequency.
std::vector<float> ChannelAsStereo(const AudioClip& clip, int channel) {
    // Samples are interleaved, so one channel is every Channels()-th value from its own index.
    // Channel 1 of {L0, R0, L1, R1} becomes {R0, 0, R1, 0}: the wanted channel goes left and the
    // right stays silent.
    std::vector<float> out;
    const auto samples = clip.Samples();
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size();
         i += static_cast<std::size_t>(clip.Channels())) {
        // Dividing by 32768 maps the 16-bit range into -1..1: -32768 becomes -1 and 32767 just
        // under 1.
        out.push_back(float(samples[i]) / 32768.0f);
        out.push_back(0.0f);
    }
    return out;
}

TEST_F(AudioClipTest, OggVorbisLoadsWithItsChannelsInOrder) {
    const AudioClip clip = AudioClip::LoadFile(kStereoOgg);
    ASSERT_FALSE(clip.Empty());
    // The name is the file's stem, without folder or extension.
    EXPECT_EQ(clip.Name(), "StereoTone");
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.SampleRate(), 22050);
    EXPECT_NEAR(clip.Length(), 0.25f, 0.01f);
    // The fixture holds 440 Hz on the left and 660 Hz on the right.
    EXPECT_NEAR(MeasureFrequency(ChannelAsStereo(clip, 0), clip.SampleRate()), 440.0, 2.0);
    EXPECT_NEAR(MeasureFrequency(ChannelAsStereo(clip, 1), clip.SampleRate()), 660.0, 2.0);
}

TEST_F(AudioClipTest, WavRoundTripsThroughTheWriter) {
    // Holds both ends of the 16-bit range and differs between left and right, so clamping,
    // rounding or swapped channels would show in the exact comparison below. Eight values in two
    // channels make four frames.
    const std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 7, 12, -12};
    const std::string path = (folder / "Pair.wav").string();
    ASSERT_TRUE(WriteWavFile(path, 2, 48000, samples));
    const AudioClip clip = AudioClip::LoadFile(path);
    ASSERT_FALSE(clip.Empty());
    EXPECT_EQ(clip.Name(), "Pair");
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.SampleRate(), 48000);
    EXPECT_EQ(clip.Frames(), 4u);
    EXPECT_EQ(std::vector<std::int16_t>(clip.Samples().begin(), clip.Samples().end()), samples);
}

// A WAV file with any format chunk, for formats our writer does not make.
std::vector<std::uint8_t> WavBytes(std::uint16_t formatTag, std::uint16_t bits, std::uint16_t channels,
                                   const std::vector<std::uint8_t>& payload) {
    // An empty clip from the writer supplies the header, with the channel count and the 8000 Hz
    // rate already in it. The patches below rely on the plain 44-byte layout with a 16-byte format
    // chunk; another layout would make them overwrite the wrong fields.
    std::vector<std::uint8_t> out = EncodeWav(channels, 8000, std::vector<std::int16_t>{});
    // Bytes per frame over all channels: mono float gives 1 * 32 / 8 = 4, six channels of 16 bits
    // give 12.
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    const std::uint32_t byteRate = 8000u * blockAlign;
    // The RIFF size leaves out its own first 8 bytes, so a 44-byte header counts as 36. Four
    // floats, 16 bytes, give 52.
    const std::uint32_t riffSize = 36u + static_cast<std::uint32_t>(payload.size());
    const std::uint32_t dataSize = static_cast<std::uint32_t>(payload.size());
    // These copies write the host's byte order while WAV is little-endian, so the helper needs a
    // little-endian machine. The same holds for FloatBytes.
    std::memcpy(&out[4], &riffSize, 4);
    std::memcpy(&out[20], &formatTag, 2);
    std::memcpy(&out[28], &byteRate, 4);
    std::memcpy(&out[32], &blockAlign, 2);
    std::memcpy(&out[34], &bits, 2);
    std::memcpy(&out[40], &dataSize, 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<std::uint8_t> FloatBytes(const std::vector<float>& values) {
    std::vector<std::uint8_t> out(values.size() * 4);
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

TEST_F(AudioClipTest, OtherWavSampleFormatsBecome16Bit) {
    // 8-bit WAV is unsigned around 128; 32-bit float is -1..1.
    const AudioClip eightBit = AudioClip::LoadFile(Write("U8.wav", WavBytes(1, 8, 1, {128, 255, 0, 192})));
    ASSERT_EQ(eightBit.Frames(), 4u);
    EXPECT_EQ(eightBit.Samples()[0], 0);
    // 255 lies 127 above the middle of 128 and is scaled by 256, giving 32512. The 0 below lies
    // 128 under it and lands exactly on -32768.
    EXPECT_NEAR(eightBit.Samples()[1], 127 * 256, 2);
    EXPECT_EQ(eightBit.Samples()[2], -32768);
    EXPECT_NEAR(eightBit.Samples()[3], 64 * 256, 2);

    const AudioClip floats =
        AudioClip::LoadFile(Write("F32.wav", WavBytes(3, 32, 1, FloatBytes({0.0f, 0.5f, -0.5f, 1.0f}))));
    ASSERT_EQ(floats.Frames(), 4u);
    EXPECT_EQ(floats.Samples()[0], 0);
    EXPECT_NEAR(floats.Samples()[1], 16384, 2);
    EXPECT_NEAR(floats.Samples()[2], -16384, 2);
    // Full scale times 32768 would be one more than 16 bits can hold, so it must saturate at 32767
    // rather than wrap round to -32768.
    EXPECT_NEAR(floats.Samples()[3], 32767, 1);
}

// The bytes come from a function, so a case builds its file when its test runs, not while the
// table is initialised. Lambdas without captures convert to this pointer type.
struct BadFileCase {
    const char* name;
    // Null: the file is not there at all.
    std::vector<std::uint8_t> (*bytes)();
    const char* reason;
};
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::uint8_t> ReadFixture() {
    std::ifstream file(kStereoOgg, std::ios::binary);
    // Stream buffer iterators read raw bytes; formatted stream iterators would skip those that
    // look like whitespace.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each case is meant to fail for its own reason. The six-channel file has 24 bytes, two whole
// frames of 12, so it is refused for its channels and not for being empty.
const BadFileCase kBadFiles[] = {
    {"Missing", nullptr, "no such file"},
    {"Empty", [] { return std::vector<std::uint8_t>{}; }, "empty"},
    {"NotAudio", [] { return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'a', 'v'}; },
     "not a WAV or OGG"},
    {"TruncatedWavHeader",
     [] {
         auto bytes = EncodeWav(1, 8000, std::vector<std::int16_t>(100, 5));
         // Cuts inside the format chunk, before the data chunk begins.
         bytes.resize(30);
         return bytes;
     },
     "WAVE"},
    {"WavWithoutFrames", [] { return EncodeWav(1, 8000, std::vector<std::int16_t>{}); }, "no audio frames"},
    {"SixChannelWav", [] { return WavBytes(1, 16, 6, std::vector<std::uint8_t>(24, 0)); }, "6 channels"},
    {"GarbageOgg",
     [] {
         // The true Ogg signature makes the loader take the file for Ogg, so the failure has to
         // come from decoding and not from an unknown type.
         std::vector<std::uint8_t> bytes{'O', 'g', 'g', 'S'};
         bytes.resize(200, 0x5a);
         return bytes;
     },
     "Ogg"},
    {"TruncatedOgg",
     [] {
         auto bytes = ReadFixture();
         // Keeps the real start of the file, signature included, but no audio.
         bytes.resize(60);
         return bytes;
     },
     "Ogg"},
};

class AudioClipBadFileTest : public AudioClipTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(AudioClipBadFileTest, GivesAnEmptyClipAndOneLineNamingTheFile) {
    const BadFileCase& c = GetParam();
    // Files are written under one name with a neutral extension, so the reasons have to come from
    // their contents. The null case writes nothing and only names a path.
    const std::string path = c.bytes == nullptr ? (folder / "Absent.wav").string() : Write("Bad.bin", c.bytes());
    // Starts after the file is written, so it holds what loading logs.
    LogCapture log;
    const AudioClip clip = AudioClip::LoadFile(path);
    EXPECT_TRUE(clip.Empty());
    EXPECT_EQ(clip.Frames(), 0u);
    EXPECT_EQ(clip.Name(), "");
    const std::vector<std::string> lines = LinesOf(log);
    // Must stop the test on failure, as lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    const std::string& line = lines[0];
    EXPECT_NE(line.find("cannot load sound '" + path + "': "), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioClipBadFileTest, ::testing::ValuesIn(kBadFiles), CaseName<BadFileCase>);

TEST_F(AudioClipTest, FromSamplesRejectsABadLayout) {
    LogCapture log;
    // Six samples divide evenly by three, so the channel count alone is at fault. In the
    // half-frame case five samples cannot fill whole stereo frames.
    EXPECT_TRUE(AudioClip::FromSamples("Three", 3, 8000, std::vector<std::int16_t>(6, 0)).Empty());
    EXPECT_TRUE(AudioClip::FromSamples("NoRate", 1, 0, std::vector<std::int16_t>(6, 0)).Empty());
    EXPECT_TRUE(AudioClip::FromSamples("HalfFrame", 2, 8000, std::vector<std::int16_t>(5, 0)).Empty());
    EXPECT_TRUE(AudioClip::FromSamples("Nothing", 1, 8000, {}).Empty());
    EXPECT_EQ(log.Count("cannot load sound"), 4) << log.Text();
    const AudioClip good = AudioClip::FromSamples("Good", 2, 8000, std::vector<std::int16_t>(8000, 0));
    EXPECT_EQ(good.Frames(), 4000u);
    // Length counts frames, not samples: 8000 samples in two channels are 4000 frames, and 4000 /
    // 8000 Hz = 0.5 s.
    EXPECT_FLOAT_EQ(good.Length(), 0.5f);
}

}  // namespace
}  // namespace engine::test
