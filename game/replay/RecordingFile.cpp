// Encoding, decoding and the atomic write of recordings.
#include "game/replay/RecordingFile.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/UserData.h"

namespace game::replay {
namespace {

// Turns a recording into compact bytes and back, and keeps those bytes in files. EncodeRecording
// builds the body with Writer, then puts magic, version and body size in front and a CRC-32
// behind. DecodeRecording checks these before Reader walks the body in the same field order, so a
// change of order, width or scale has to be made on both sides. WriteRecording replaces a file
// through a temporary one; ReadRecording loads a file whole and decodes it.
constexpr std::array<std::uint8_t, 4> Magic{'V', 'M', 'R', 'P'};
// Magic, version, an unused word and the body size: 12 bytes. The checksum after the body is not
// counted.
constexpr size_t HeaderSize = 4 + 2 + 2 + 4;
// Time, three 32-bit coordinates, four 16-bit quaternion parts, the steering angle and the wheel
// turn: 30 bytes, the same for each pose.
constexpr size_t PoseSize = 4 + 3 * 4 + 4 * 2 + 2 + 4;
// The time and the change mask; the changed values come on top, up to 17 bytes more.
constexpr size_t InputMinSize = 4 + 1;
// Time, point, normal and the length of an empty text: 30 bytes.
constexpr size_t HitMinSize = 4 + 6 * 4 + 2;
// Which fields an input stores, in this order.
constexpr std::uint8_t GasBit = 1, BrakeBit = 2, SteerBit = 4, HandbrakeBit = 8, GearBit = 16;
constexpr std::uint8_t AllInputBits = GasBit | BrakeBit | SteerBit | HandbrakeBit | GearBit;
constexpr float MillimetresPerMetre = 1000.0f;
constexpr float QuaternionScale = 32767.0f;
// Hundredths of a degree, which lets 16 bits reach 327.67 degrees either way.
constexpr float SteerScale = 100.0f;

// The usual reflected CRC-32, a byte per table lookup. The table is built once, on the first call.
std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count; from 0 they would leave the value
    // unchanged.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Little-endian whatever the machine's order.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& into) : out(into) {}
    void U8(std::uint8_t v) { out.push_back(v); }
    void U16(std::uint16_t v) { Unsigned(v, 2); }
    void U32(std::uint32_t v) { Unsigned(v, 4); }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) {
        std::uint32_t bits = 0;
        // Copies the bit pattern; reading a float through an integer pointer would be undefined
        // behaviour.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Text(const std::string& text) {
        // The length is stored in 16 bits, so a longer text is cut at 65535 bytes to keep length
        // and content in agreement.
        const size_t size = std::min<size_t>(text.size(), std::numeric_limits<std::uint16_t>::max());
        U16(static_cast<std::uint16_t>(size));
        out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
    }

private:
    void Unsigned(std::uint64_t v, int bytes) {
        // Lowest byte first: 0x1234 goes out as 0x34, 0x12.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& out;
};

// Reads from a span; any read past its end sets `failed` and the reads after it give zeros.
class Reader {
public:
    Reader(const std::uint8_t* begin, size_t length) : data(begin), size(length) {}
    [[nodiscard]] bool Failed() const { return failed; }
    [[nodiscard]] size_t Offset() const { return at; }
    // 0 after a failure, so a count checked against it cannot pass on bytes that were never read.
    [[nodiscard]] size_t Left() const { return failed ? 0 : size - at; }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() {
        const std::uint32_t bits = U32();
        float v = 0.0f;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::string Text() {
        const size_t length = U16();
        // Checked before the string is built, so a stated length beyond the span gives an empty
        // text and a failed reader.
        if (!Has(length)) return {};
        std::string text(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return text;
    }

private:
    bool Has(size_t bytes) {
        // `at` moves only after this check passes, so `size - at` cannot wrap, while `at + bytes`
        // could. A failure is never cleared, which lets callers read several fields and test once.
        if (failed || size - at < bytes) failed = true;
        return !failed;
    }
    std::uint64_t Unsigned(int bytes) {
        if (!Has(static_cast<size_t>(bytes))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(data[at + i]) << (8 * i);
        at += static_cast<size_t>(bytes);
        return v;
    }
    const std::uint8_t* data;
    size_t size;
    size_t at = 0;
    bool failed = false;
};

std::int32_t Millimetres(float metres) {
    // In double, so the product keeps the float's full precision: 12.3456 m becomes 12346 mm.
    const double mm = std::round(static_cast<double>(metres) * MillimetresPerMetre);
    // Beyond ±2000 km nothing is a level; clamping keeps the cast defined for any float, NaN included.
    if (!(mm > -2.0e9)) return mm != mm ? 0 : -2000000000;
    return mm < 2.0e9 ? static_cast<std::int32_t>(mm) : 2000000000;
}

std::int16_t Scaled16(float value, float scale) {
    const float v = std::round(value * scale);
    // Negated so that NaN lands here too and becomes 0. The range is symmetric: a steering angle
    // of 400 degrees stores 32767 and reads back as 327.67.
    if (!(v > -32767.0f)) return v != v ? std::int16_t{0} : std::int16_t{-32767};
    return v < 32767.0f ? static_cast<std::int16_t>(v) : std::int16_t{32767};
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const glm::vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

engine::Error Damaged(const Reader& reader, const std::string& why) {
    // The reader counts from the start of the body; adding the header gives the offset in the
    // file.
    return engine::Error("damaged recording: " + why, HeaderSize + reader.Offset());
}

}  // namespace

std::vector<std::uint8_t> EncodeRecording(const AttemptRecording& recording) {
    std::vector<std::uint8_t> body;
    // Only an estimate to save reallocations; long names, changed input values and hits make the
    // body grow past it.
    body.reserve(64 + recording.poses.size() * PoseSize + recording.inputs.size() * InputMinSize);
    Writer w(body);
    w.I32(recording.level);
    w.Text(recording.car);
    w.Text(recording.paint);
    w.U8(recording.completed ? 1 : 0);
    w.I32(recording.hitsLeft);
    w.F32(recording.levelTime);
    w.U32(static_cast<std::uint32_t>(recording.poses.size()));
    for (const RecordedPose& pose : recording.poses) {
        w.F32(pose.time);
        for (int i = 0; i < 3; ++i) w.I32(Millimetres(pose.position[i]));
        // One hemisphere (w >= 0) so a quaternion and its negation store alike.
        const glm::quat q = glm::normalize(pose.rotation.w < 0.0f ? -pose.rotation : pose.rotation);
        // Normalised above, so each part lies within ±1 and fits the scale: 0.6 is stored as
        // 19660.
        w.I16(Scaled16(q.x, QuaternionScale));
        w.I16(Scaled16(q.y, QuaternionScale));
        w.I16(Scaled16(q.z, QuaternionScale));
        w.I16(Scaled16(q.w, QuaternionScale));
        w.I16(Scaled16(pose.steerAngle, SteerScale));
        // A full float: at the steering angle's scale 16 bits would end short of one whole turn.
        w.F32(pose.wheelTurn);
    }
    w.U32(static_cast<std::uint32_t>(recording.inputs.size()));
    RecordedInput previous;
    for (const RecordedInput& input : recording.inputs) {
        // Clamped to what a signed byte holds before it is compared, so the mask speaks of the
        // value that is really stored.
        const std::int8_t gear = static_cast<std::int8_t>(std::clamp(input.gear, -128, 127));
        // Only what changed since the previous input (the first against all zero): mostly one or two pedals.
        const std::uint8_t changed = static_cast<std::uint8_t>(
            (input.gas != previous.gas ? GasBit : 0) | (input.brake != previous.brake ? BrakeBit : 0) |
            (input.steer != previous.steer ? SteerBit : 0) | (input.handbrake != previous.handbrake ? HandbrakeBit : 0) |
            (gear != previous.gear ? GearBit : 0));
        w.F32(input.time);
        // The values follow in the order of the bits. With gas and steer changed the mask is 5 and
        // the entry takes 4 + 1 + 4 + 4 = 13 bytes.
        w.U8(changed);
        if (changed & GasBit) w.F32(input.gas);
        if (changed & BrakeBit) w.F32(input.brake);
        if (changed & SteerBit) w.F32(input.steer);
        if (changed & HandbrakeBit) w.F32(input.handbrake);
        if (changed & GearBit) w.U8(static_cast<std::uint8_t>(gear));
        previous = input;
        // Keeps the gear the decoder will have, not the raw one: for gear 200 twice, the second
        // entry would otherwise compare 127 with 200 and store it again.
        previous.gear = gear;
    }
    w.U32(static_cast<std::uint32_t>(recording.hits.size()));
    for (const RecordedHit& hit : recording.hits) {
        w.F32(hit.time);
        for (int i = 0; i < 3; ++i) w.F32(hit.point[i]);
        for (int i = 0; i < 3; ++i) w.F32(hit.normal[i]);
        w.Text(hit.what);
    }

    std::vector<std::uint8_t> bytes(Magic.begin(), Magic.end());
    Writer header(bytes);
    header.U16(RecordingFormatVersion);
    header.U16(0);
    header.U32(static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    // `header` still appends to `bytes`, so this lands behind the body. The sum covers the body
    // only.
    header.U32(Crc32(body.data(), body.size()));
    return bytes;
}

engine::Result<AttemptRecording> DecodeRecording(const std::vector<std::uint8_t>& bytes) {
    // The size is tested first, so the comparison cannot run past the end of a short input.
    if (bytes.size() < HeaderSize || !std::equal(Magic.begin(), Magic.end(), bytes.begin()))
        return engine::Error("not a recording (no \"VMRP\" at its start)", size_t{0});
    Reader head(bytes.data() + Magic.size(), HeaderSize - Magic.size());
    const std::uint16_t version = head.U16();
    head.U16();
    const std::uint32_t bodySize = head.U32();
    // Tested before sizes and checksum, so a newer format is reported as that and not as damage.
    if (version == 0 || version > RecordingFormatVersion)
        return engine::Error("recording format version " + std::to_string(version) + " (this build reads up to " +
                                 std::to_string(RecordingFormatVersion) + ")",
                             size_t{4});
    // In 64 bits, so a huge stated size cannot wrap on a 32-bit platform.
    const std::uint64_t expected = std::uint64_t{HeaderSize} + bodySize + 4;
    // A body of 100 bytes makes 116 in all: 110 bytes are reported as cut short, 120 as having 4
    // bytes too many.
    if (bytes.size() < expected)
        return engine::Error("recording cut short: " + std::to_string(bytes.size()) + " bytes of " +
                                 std::to_string(expected),
                             bytes.size());
    if (bytes.size() != expected)
        return engine::Error("recording has " + std::to_string(bytes.size() - expected) + " bytes after its end",
                             static_cast<size_t>(expected));
    const std::uint8_t* body = bytes.data() + HeaderSize;
    Reader crc(body + bodySize, 4);
    // Compared before any field is parsed; the checks below still matter for a body whose sum is
    // right but whose contents are not.
    if (crc.U32() != Crc32(body, bodySize)) return engine::Error("recording damaged (checksum differs)", HeaderSize);

    Reader r(body, bodySize);
    AttemptRecording recording;
    recording.level = r.I32();
    recording.car = r.Text();
    recording.paint = r.Text();
    recording.completed = r.U8() != 0;
    recording.hitsLeft = r.I32();
    recording.levelTime = r.F32();
    if (r.Failed()) return Damaged(r, "header cut short");

    const std::uint32_t poseCount = r.U32();
    // Tested before the resize, so a false count cannot ask for huge memory. With 95 bytes left at
    // most 3 poses pass; dividing also avoids an overflowing product.
    if (r.Failed() || poseCount > r.Left() / PoseSize) return Damaged(r, "pose count beyond the file");
    recording.poses.resize(poseCount);
    for (RecordedPose& pose : recording.poses) {
        pose.time = r.F32();
        for (int i = 0; i < 3; ++i) pose.position[i] = static_cast<float>(r.I32()) / MillimetresPerMetre;
        glm::quat q;
        q.x = static_cast<float>(r.I16()) / QuaternionScale;
        q.y = static_cast<float>(r.I16()) / QuaternionScale;
        q.z = static_cast<float>(r.I16()) / QuaternionScale;
        q.w = static_cast<float>(r.I16()) / QuaternionScale;
        const float length = glm::length(q);
        // Rounding to 16 bits leaves a length close to 1, which the division below corrects; an
        // all-zero rotation must stop here, as it cannot be normalised.
        if (!(length > 0.5f)) return Damaged(r, "rotation is not a unit quaternion");
        pose.rotation = q / length;
        pose.steerAngle = static_cast<float>(r.I16()) / SteerScale;
        pose.wheelTurn = r.F32();
        if (!Finite(pose.time) || !Finite(pose.wheelTurn)) return Damaged(r, "pose value is not a number");
        // The first pose has none before it. Equal times are allowed; a step back is not, since
        // PoseAt searches the poses by time.
        if (&pose != recording.poses.data() && pose.time < (&pose - 1)->time)
            return Damaged(r, "poses out of time order");
    }

    const std::uint32_t inputCount = r.U32();
    // Only a lower bound, as entries vary in length; reads that still run out are caught by the
    // Failed test at the end.
    if (r.Failed() || inputCount > r.Left() / InputMinSize) return Damaged(r, "input count beyond the file");
    recording.inputs.resize(inputCount);
    RecordedInput previous;
    for (RecordedInput& input : recording.inputs) {
        // Starts from the entry before, so fields without a bit keep their value; the first starts
        // from zeros, as in the encoder.
        input = previous;
        input.time = r.F32();
        const std::uint8_t changed = r.U8();
        // An unknown bit could stand for a value of unknown width, and everything after it would
        // be read from the wrong place.
        if (changed & ~AllInputBits) return Damaged(r, "input changes an unknown field");
        if (changed & GasBit) input.gas = r.F32();
        if (changed & BrakeBit) input.brake = r.F32();
        if (changed & SteerBit) input.steer = r.F32();
        if (changed & HandbrakeBit) input.handbrake = r.F32();
        if (changed & GearBit) input.gear = r.I8();
        previous = input;
        if (!Finite(input.time) || !Finite(input.gas) || !Finite(input.brake) || !Finite(input.steer) ||
            !Finite(input.handbrake))
            return Damaged(r, "input value is not a number");
    }

    const std::uint32_t hitCount = r.U32();
    if (r.Failed() || hitCount > r.Left() / HitMinSize) return Damaged(r, "hit count beyond the file");
    recording.hits.resize(hitCount);
    for (RecordedHit& hit : recording.hits) {
        hit.time = r.F32();
        for (int i = 0; i < 3; ++i) hit.point[i] = r.F32();
        for (int i = 0; i < 3; ++i) hit.normal[i] = r.F32();
        hit.what = r.Text();
        if (!Finite(hit.time) || !Finite(hit.point) || !Finite(hit.normal)) return Damaged(r, "hit value is not a number");
    }
    // Reads past the end give zeros, which pass the finite tests above, so a shortfall in the
    // inputs or hits shows here.
    if (r.Failed()) return Damaged(r, "body cut short");
    if (r.Left() != 0) return Damaged(r, "body longer than its parts");
    return recording;
}

engine::Status WriteRecording(const std::filesystem::path& path, const AttemptRecording& recording) {
    const std::vector<std::uint8_t> bytes = EncodeRecording(recording);
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        engine::Log::Error("[Replay] cannot make the folder " + path.parent_path().string() + ": " + error.message());
        return engine::Error("cannot make the folder: " + error.message());
    }
    std::filesystem::path temporary = path;
    // Appended to the whole name, so "run.bin" is written as "run.bin.part" in the same folder,
    // where a rename need not cross file systems.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may fail to reach the disk only now. A
        // failed open shows in the same test.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            engine::Log::Error("[Replay] cannot write " + temporary.string());
            return engine::Error("cannot write " + temporary.string());
        }
    }
    // Until this succeeds an earlier recording at `path` stays as it was.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // A code of its own, so the removal does not overwrite the rename's error reported below.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        engine::Log::Error("[Replay] cannot replace " + path.string() + ": " + error.message());
        return engine::Error("cannot replace " + path.string() + ": " + error.message());
    }
    engine::UserData::NotifyChanged();
    return engine::Success();
}

engine::Result<AttemptRecording> ReadRecording(const std::filesystem::path& path) {
    std::error_code error;
    // Returned without a log line, unlike the failures below: having no recording yet is a normal
    // case.
    if (!std::filesystem::exists(path, error)) return engine::Error("no recording at " + path.string());
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        engine::Log::Error("[Replay] cannot read " + path.string());
        return engine::Error("cannot read " + path.string());
    }
    engine::Result<AttemptRecording> recording = DecodeRecording(bytes);
    // Logged here, where the path is known; the decoder sees only bytes.
    if (!recording.Ok()) engine::Log::Error("[Replay] " + path.string() + ": " + recording.Failure().ToString());
    return recording;
}

}  // namespace game::replay
