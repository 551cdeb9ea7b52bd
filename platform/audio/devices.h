#pragma once
// The sound output and the vibration motor the game plays through, kept together so
// the program can put real devices in and tests can read what was played. Silent and
// recording until the program replaces them.
#include <memory>

#include "platform/audio/audio_player.h"
#include "platform/audio/silent_audio.h"
#include "platform/audio/vibrator.h"

namespace audio {

struct Devices {
  std::unique_ptr<AudioPlayer> sound = std::make_unique<SilentAudio>();
  std::unique_ptr<Vibrator> vibrator = std::make_unique<RecordingVibrator>();
};

}  // namespace audio
