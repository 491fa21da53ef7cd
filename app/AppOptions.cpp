// The engine's automation flags and what they mean for a run.
#include "app/AppOptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {
namespace {

// strtod rather than from_chars: the browser build's library has no floating-point from_chars.
bool ParseNumber(const std::string& text, double& out) {
    // strtod skips leading white space by itself, so " 5" has to be turned away here. An empty
    // text has to go as well: strtod would read nothing from it, and the end test below would
    // still match.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* end = nullptr;
    // strtod reports an out-of-range number through errno and does not clear it on success, so a
    // value left by an earlier call would reject a good number.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The whole text has to be used up: "1.5s" stops at the s and is refused. strtod also reads
    // "inf" and "nan", which isfinite keeps out of the time comparisons.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// Seconds as the person typed them: 1.5, not 1.500000.
std::string FormatSeconds(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

}  // namespace

float AppOptions::FixedFrameSeconds() const {
    // A given rate wins with or without a window: 50 gives 0.02 s. The --fps handler refuses
    // anything below 1, so the division never meets zero.
    if (fps) return 1.0f / static_cast<float>(*fps);
    return headless ? 1.0f / 60.0f : 0.0f;
}

std::optional<double> AppOptions::EndTime() const {
    // An explicit length comes before the screenshots, even in a headless run; Check refuses shots
    // that lie beyond it.
    if (seconds) return seconds;
    if (headless && !screenshots.empty()) {
        double last = 0.0;
        // The largest time counts, not the last one typed: shots at 2 and 0.5 end the run at 2.
        // Starting from 0 is enough because the flag refuses negative times.
        for (const ScreenshotRequest& shot : screenshots) last = std::max(last, shot.time);
        return last;
    }
    // Without an end time Tick goes on until a close or quit request or a failure stops it.
    return std::nullopt;
}

engine::Status AppOptions::Check() const {
    for (const ScreenshotRequest& shot : screenshots) {
        // The small tolerance lets a shot fall exactly on the end: with --seconds 2 a shot at 2
        // passes and one at 2.5 is refused. Tick tests the end after the frame, so a shot on the
        // last frame is still taken.
        if (seconds && shot.time > *seconds + 1e-9) {
            return engine::Error{"--screenshot at " + FormatSeconds(shot.time) + " s comes after the run ends (--seconds " +
                                     FormatSeconds(*seconds) + ")",
                                 std::nullopt};
        }
    }
    if (!audioOut.empty() && !headless) {
        return engine::Error{"--audio-out records headless runs only (add --headless; a window plays the sound)", std::nullopt};
    }
    return engine::Success();
}

// An empty value name makes a flag a plain switch. A handler that returns false leaves its reason
// in `error`, and Parse puts the flag's name in front. Repeating a flag overwrites its earlier
// value, except for --screenshot and --set, which append.
void AppOptions::AddFlags(CommandLine& commandLine, AppOptions& options) {
    commandLine.Add("--help", "", "print this help and exit", [&options](const std::string&, std::string&) {
        options.help = true;
        return true;
    });
    commandLine.Add("--headless", "", "render offscreen, without a window or display (fixed frame time)",
                    [&options](const std::string&, std::string&) {
                        options.headless = true;
                        return true;
                    });
    commandLine.Add("--scene", "NAME", "start in this scene (default SplashScene; the scenes are listed below)", [&options](const std::string& value, std::string& error) {
        // "--scene=" arrives here as an empty value. Whether the scene exists is tested in Start,
        // once the scenes are registered.
        if (value.empty()) {
            error = "needs a scene name";
            return false;
        }
        options.scene = value;
        return true;
    });
    commandLine.Add("--seconds", "S", "stop after S seconds of game time", [&options](const std::string& value, std::string& error) {
        double limit = 0.0;
        // Zero is allowed and ends the run after its first frame, because Tick compares the time
        // only after running one.
        if (!ParseNumber(value, limit) || limit < 0.0) {
            error = "'" + value + "' is not a number of seconds (0 or more)";
            return false;
        }
        options.seconds = limit;
        return true;
    });
    commandLine.Add("--fps", "N", "fixed frame rate (default 60 headless)", [&options](const std::string& value, std::string& error) {
        int rate = 0;
        if (!ParseInteger(value, rate) || rate < 1 || rate > 1000) {
            error = "'" + value + "' is not a frame rate (1 to 1000)";
            return false;
        }
        options.fps = rate;
        return true;
    });
    commandLine.Add("--screenshot", "T=FILE", "save a PNG of the frame at game time T (repeatable)",
                    [&options](const std::string& value, std::string& error) {
                        // The first '=' splits the value, so the file name may hold more of them:
                        // "1.5=a=b.png" is time 1.5 and file "a=b.png".
                        const size_t equals = value.find('=');
                        ScreenshotRequest shot;
                        // "1.5=" fails for want of a file, and "=shot.png" fails in ParseNumber,
                        // which refuses an empty text. The npos test has to come first, as npos +
                        // 1 wraps round to 0.
                        if (equals == std::string::npos || equals + 1 >= value.size() ||
                            !ParseNumber(value.substr(0, equals), shot.time) || shot.time < 0.0) {
                            error = "expected TIME=FILE, e.g. 1.5=shot.png, not '" + value + "'";
                            return false;
                        }
                        shot.file = value.substr(equals + 1);
                        options.screenshots.push_back(shot);
                        return true;
                    });
    commandLine.Add("--script", "FILE", "play a timed input script (keys and touches)", [&options](const std::string& value, std::string& error) {
        if (value.empty()) {
            error = "needs a file";
            return false;
        }
        options.script = value;
        return true;
    });
    commandLine.Add("--data-dir", "DIR", "keep user data (store, logs, screenshots) in DIR", [&options](const std::string& value, std::string& error) {
        if (value.empty()) {
            error = "needs a folder";
            return false;
        }
        options.dataDir = value;
        return true;
    });
    commandLine.Add("--audio-out", "FILE.wav", "record what the player would hear to a WAV file (headless runs)",
                    [&options](const std::string& value, std::string& error) {
                        const std::filesystem::path file(value);
                        // The comparison is case-sensitive, so "take.WAV" is refused. A bare
                        // ".wav" is refused too: std::filesystem treats it as a stem without an
                        // extension.
                        if (file.extension() != ".wav" || file.stem().empty()) {
                            error = "writes WAV files: expected FILE.wav, not '" + value + "'";
                            return false;
                        }
                        options.audioOut = file;
                        return true;
                    });
    commandLine.Add("--set", "KEY=VALUE", "override a setting (over data/Settings.json and VELMORA_<KEY>; repeatable)",
                    [&options](const std::string& value, std::string& error) {
                        const size_t equals = value.find('=');
                        // The key may not be empty but the value may: "KEY=" stores an empty
                        // string.
                        if (equals == std::string::npos || equals == 0) {
                            error = "expected KEY=VALUE, e.g. remoteConfig.source=config.json, not '" + value + "'";
                            return false;
                        }
                        options.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
                        return true;
                    });
    commandLine.Add("--size", "WxH", "window or offscreen size in pixels (default 1280x720)",
                    [&options](const std::string& value, std::string& error) {
                        const size_t x = value.find('x');
                        int w = 0, h = 0;
                        // Only the first 'x' splits, so "1280x720x2" leaves "720x2" for the height
                        // and ParseInteger refuses it. Both numbers go into locals first, so a bad
                        // height does not leave a new width behind.
                        if (x == std::string::npos || !ParseInteger(value.substr(0, x), w) ||
                            !ParseInteger(value.substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
                            error = "expected WIDTHxHEIGHT such as 1280x720, not '" + value + "'";
                            return false;
                        }
                        options.width = w;
                        options.height = h;
                        return true;
                    });
}

}  // namespace app
