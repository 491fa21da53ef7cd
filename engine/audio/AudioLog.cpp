// Log lines of the audio layer.
#include "engine/audio/AudioLog.h"

#include <cstdio>
#include <string>
#include <utility>

namespace engine {

namespace {
// Tags each message and passes it to one replaceable sink, held in a function-local static so that
// it is constructed on first use, however early that comes.
AudioLogSink& Sink() {
  static AudioLogSink sink;
  return sink;
}
}  // namespace

void AudioLog(std::string_view message) {
  std::string line = "[Audio] ";
  line.append(message);
  if (Sink()) {
    Sink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

AudioLogSink SetAudioLogSink(AudioLogSink sink) {
  return std::exchange(Sink(), std::move(sink));
}

}  // namespace engine
