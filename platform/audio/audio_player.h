#pragma once
// Sound effects: one-shot clips by resource path ("sounds/Button" is
// assets/sounds/Button.wav), several at once.
#include <string_view>

namespace audio {

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Plays the clip once at volume 0..1 (clamped), beside whatever already plays.
  virtual void PlayOneShot(std::string_view clip_path, float volume) = 0;
  virtual void StopAll() = 0;
};

}  // namespace audio
