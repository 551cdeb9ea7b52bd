#pragma once
// Plays nothing and remembers what it was asked to play: headless runs and tests.
#include <string>
#include <vector>

#include "platform/audio/audio_player.h"

namespace audio {

struct PlayedClip {
  std::string clip;
  float volume = 0;
  friend bool operator==(const PlayedClip&, const PlayedClip&) = default;
};

class SilentAudio final : public AudioPlayer {
 public:
  void PlayOneShot(std::string_view clip_path, float volume) override;
  void StopAll() override { ++stop_all_calls_; }

  const std::vector<PlayedClip>& Played() const { return played_; }
  int StopAllCalls() const { return stop_all_calls_; }
  void Forget() {
    played_.clear();
    stop_all_calls_ = 0;
  }

 private:
  std::vector<PlayedClip> played_;
  int stop_all_calls_ = 0;
};

}  // namespace audio
