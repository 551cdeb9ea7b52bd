#pragma once
// Playback through SDL2_mixer. Each one-shot takes a free mixing channel at its own
// volume; when all are busy the one playing longest gives way.
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_player.h"

namespace audio {

class MixerAudio final : public AudioPlayer {
 public:
  static constexpr int kChannels = 16;

  // Null (error filled) when there is no audio device.
  static std::unique_ptr<MixerAudio> Open(const std::filesystem::path& assets_root, std::string* error);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // A missing clip plays nothing and is logged once.
  void PlayOneShot(std::string_view clip_path, float volume) override;
  void StopAll() override;

  int PlayingChannels() const;

 private:
  explicit MixerAudio(std::filesystem::path assets_root) : assets_root_(std::move(assets_root)) {}
  Mix_Chunk* Clip(std::string_view clip_path);

  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  };

  std::filesystem::path assets_root_;
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> clips_;
};

}  // namespace audio
