// Decoding WAV (through SDL) and OGG Vorbis (through stb_vorbis) into 16-bit clips.
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/audio/AudioClipData.h"
#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

// Turns sound bytes into AudioClip handles over shared 16-bit samples. LoadFile and LoadMemory
// both go through DecodeClip, where the leading bytes pick the SDL or stb_vorbis decoder, and the
// result passes through FromSamples, which checks the layout before wrapping it. Decoders report
// failure by filling a reason string and returning nothing; it is logged once, in DecodeClip, and
// the caller gets an empty clip. The accessors answer for an empty clip too, with zeros, an empty
// name or an empty span.
const std::string kEmptyName;

void LogLoadFailure(const std::string& name, const std::string& reason) {
    Log::Error("cannot load sound '" + name + "': " + reason);
}

// The size is compared first, so input shorter than the magic gives false and memcmp does not read
// past its end.
bool StartsWith(std::span<const std::uint8_t> bytes, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

std::string StbVorbisError(int error) {
    switch (error) {
        case VORBIS_outofmem: return "out of memory";
        case VORBIS_unexpected_eof: return "file is truncated";
        case VORBIS_invalid_setup: return "invalid Vorbis setup header";
        case VORBIS_invalid_first_page: return "invalid first Ogg page";
        case VORBIS_bad_packet_type: return "bad Vorbis packet";
        case VORBIS_missing_capture_pattern: return "missing Ogg capture pattern";
        case VORBIS_invalid_stream_structure_version: return "unsupported Ogg stream version";
        case VORBIS_continued_packet_flag_invalid: return "invalid continued-packet flag";
        case VORBIS_incorrect_stream_serial_number: return "wrong stream serial number";
        case VORBIS_cant_find_last_page: return "cannot find the last Ogg page";
        case VORBIS_seek_failed: return "seek failed";
        case VORBIS_ogg_skeleton_not_supported: return "Ogg skeleton streams are not supported";
        // Codes without their own text keep their number, so the log line can still tell them
        // apart.
        default: return "malformed Ogg Vorbis data (error " + std::to_string(error) + ")";
    }
}

// What both decoders hand back: interleaved samples, so a stereo sound holds left and right in
// turn and two entries make one frame.
struct Decoded {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Returns the decoded sound, or nothing after writing the reason into `reason`.
std::optional<Decoded> DecodeOgg(std::span<const std::uint8_t> bytes, std::string& reason) {
    int error = 0;
    // The decoder reads straight from bytes without copying them, so they must stay alive until
    // stb_vorbis_close. Every return after a successful open closes it first.
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (vorbis == nullptr) {
        reason = StbVorbisError(error);
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    Decoded out;
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    if (out.channels < 1 || out.channels > 2) {
        stb_vorbis_close(vorbis);
        reason = std::to_string(out.channels) + " channels (only mono and stereo are played)";
        return std::nullopt;
    }
    // Decode in blocks: the stream's stated length is not trusted for a buffer size.
    std::vector<short> block(4096 * static_cast<std::size_t>(out.channels));
    for (;;) {
        // The size passed in counts shorts across all channels, while the result counts frames. A
        // full stereo block is 8192 shorts and comes back as at most 4096 frames, hence the
        // multiplication by channels when appending. Zero frames ends the loop.
        const int frames = stb_vorbis_get_samples_short_interleaved(vorbis, out.channels, block.data(),
                                                                    static_cast<int>(block.size()));
        if (frames <= 0) break;
        out.samples.insert(out.samples.end(), block.begin(),
                           block.begin() + static_cast<std::ptrdiff_t>(frames) * out.channels);
    }
    // The error has to be read before the decoder is closed. It matters only when nothing was
    // decoded: a stream that breaks off partway keeps the samples gathered so far.
    error = stb_vorbis_get_error(vorbis);
    stb_vorbis_close(vorbis);
    if (out.samples.empty()) {
        reason = error != VORBIS__no_error ? StbVorbisError(error) : "no audio frames";
        return std::nullopt;
    }
    return out;
}

std::optional<Decoded> DecodeWav(std::span<const std::uint8_t> bytes, std::string& reason) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* pcm = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw itself, on failure as well, so it is not freed here. On
    // success pcm belongs to this function, and each path below releases it with SDL_FreeWAV.
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &wavFormat, &pcm, &length) == nullptr) {
        reason = SDL_GetError();
        return std::nullopt;
    }
    Decoded out;
    out.channels = wavFormat.channels;
    out.sampleRate = wavFormat.freq;
    if (out.channels < 1 || out.channels > 2) {
        SDL_FreeWAV(pcm);
        reason = std::to_string(out.channels) + " channels (only mono and stereo are played)";
        return std::nullopt;
    }
    if (length == 0 || pcm == nullptr) {
        SDL_FreeWAV(pcm);
        reason = "no audio frames";
        return std::nullopt;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format changes. The result
    // is negative when SDL cannot convert, 0 when the data is already 16-bit in native byte order,
    // and positive when a conversion has to run.
    const int needed =
        SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, wavFormat.channels, wavFormat.freq);
    if (needed < 0) {
        SDL_FreeWAV(pcm);
        reason = SDL_GetError();
        return std::nullopt;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, which is
    // length times len_mult. For 1000 bytes of 8-bit mono the 16-bit result takes 2000 bytes.
    std::vector<std::uint8_t> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), pcm, length);
    SDL_FreeWAV(pcm);
    std::size_t outBytes = length;
    if (needed > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            reason = SDL_GetError();
            return std::nullopt;
        }
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(out.channels);
    // Dividing before multiplying drops an incomplete last frame. With stereo, frameBytes is 4, so
    // 10 bytes give 2 whole frames, or 4 samples, and the last 2 bytes are left out. FromSamples
    // would refuse a count that does not divide by the channels.
    out.samples.resize(outBytes / frameBytes * static_cast<std::size_t>(out.channels));
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(std::int16_t));
    if (out.samples.empty()) {
        reason = "no audio frames";
        return std::nullopt;
    }
    return out;
}

std::optional<Decoded> Decode(std::span<const std::uint8_t> bytes, std::string& reason) {
    if (bytes.empty()) {
        reason = "the file is empty";
        return std::nullopt;
    }
    // All three container tags go to SDL; a variant it cannot read fails there with SDL's own
    // message as the reason.
    if (StartsWith(bytes, "RIFF") || StartsWith(bytes, "RIFX") || StartsWith(bytes, "RF64")) {
        return DecodeWav(bytes, reason);
    }
    if (StartsWith(bytes, "OggS")) return DecodeOgg(bytes, reason);
    reason = "not a WAV or OGG Vorbis file";
    return std::nullopt;
}

// Decodes and wraps; `logName` says which file failed, `clipName` is what the clip is called.
AudioClip DecodeClip(std::span<const std::uint8_t> bytes, const std::string& logName, std::string clipName) {
    std::string reason;
    std::optional<Decoded> decoded = Decode(bytes, reason);
    if (!decoded) {
        LogLoadFailure(logName, reason);
        return {};
    }
    return AudioClip::FromSamples(std::move(clipName), decoded->channels, decoded->sampleRate,
                                  std::move(decoded->samples));
}

}  // namespace

AudioClip AudioClip::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogLoadFailure(path, "no such file or it cannot be read");
        return {};
    }
    // An empty file gives an empty vector, which Decode reports as such. The vector outlives the
    // decoding below, as both decoders read from it in place.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The clip is called by its asset name, as the game refers to it.
    return DecodeClip(bytes, path, std::filesystem::path(path).stem().string());
}

AudioClip AudioClip::LoadMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
    return DecodeClip(bytes, name, name);
}

AudioClip AudioClip::FromSamples(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples) {
    // This also guards the accessors: Frames and Length divide by channels and sampleRate, which
    // cannot be zero once a clip has data. Three samples with two channels are refused, as the
    // last frame would lack its right side.
    if (channels < 1 || channels > 2 || sampleRate <= 0 || samples.empty() ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        LogLoadFailure(name, "bad sample layout (" + std::to_string(channels) + " channels, " +
                                 std::to_string(sampleRate) + " Hz, " + std::to_string(samples.size()) + " samples)");
        return {};
    }
    auto data = std::make_shared<AudioClipData>();
    data->name = std::move(name);
    data->channels = channels;
    data->sampleRate = sampleRate;
    data->samples = std::move(samples);
    return AudioClip(std::move(data));
}

// The name is returned by reference, so an empty clip needs a string that outlives the call.
const std::string& AudioClip::Name() const { return data ? data->name : kEmptyName; }
int AudioClip::Channels() const { return data ? data->channels : 0; }
int AudioClip::SampleRate() const { return data ? data->sampleRate : 0; }
std::size_t AudioClip::Frames() const {
    return data ? data->samples.size() / static_cast<std::size_t>(data->channels) : 0;
}
float AudioClip::Length() const {
    // 88200 stereo samples are 44100 frames, which at 44100 Hz last 1 second.
    return data ? static_cast<float>(Frames()) / static_cast<float>(data->sampleRate) : 0.0f;
}
std::span<const std::int16_t> AudioClip::Samples() const {
    // The span points into the shared data and stays valid only while some clip still holds that
    // data.
    return data ? std::span<const std::int16_t>(data->samples) : std::span<const std::int16_t>();
}

}  // namespace engine
