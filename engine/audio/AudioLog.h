// Log lines of the audio layer: one place so tests can capture them and the engine log can take them over.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Receives one complete line without a trailing newline, e.g. "[Audio] cannot load 'x.wav': no such file".
using AudioLogSink = std::function<void(std::string_view line)>;

// Writes a line tagged "[Audio]" to the sink (standard error when none is set). Main thread only.
void AudioLog(std::string_view message);

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
AudioLogSink SetAudioLogSink(AudioLogSink sink);

}  // namespace engine
