/*
 * Plays WAV clips through SDL2_mixer. Open starts the SDL audio subsystem, then the device, and
 * builds a player only when both are up; the destructor undoes this in reverse. PlayOneShot asks
 * Clip for the loaded sound, which is read from disk on first use and kept for the player's life,
 * then finds a channel, sets its volume and starts it.
 */
#include "platform/audio/mixer_audio.h"

#include <SDL.h>

#include "platform/audio/volume.h"
#include "platform/core/log.h"
#include "platform/core/asset_root.h"

namespace audio {

std::unique_ptr<MixerAudio> MixerAudio::Open(const std::filesystem::path& assets_root, std::string* error) {
  const auto fail = [error](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::string message = std::string("audio device: ") + Mix_GetError();
    // No player will exist whose destructor could stop the subsystem started above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(message);
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<MixerAudio>(new MixerAudio(assets_root));
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  // Chunks are freed after the halt, when no channel plays them, and before the mixer closes.
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Clip(std::string_view clip_path) {
  if (auto it = clips_.find(clip_path); it != clips_.end()) return it->second.get();
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  if (const auto file = core::ResourceFile(assets_root_, clip_path, ".wav"); !file) {
    core::log::Warning("audio", "clip path rejected: \"" + std::string(clip_path) + "\"");
  } else if (chunk.reset(Mix_LoadWAV(file->string().c_str())); !chunk) {
    core::log::Warning("audio", "clip missing: " + std::string(clip_path) + " (" + Mix_GetError() + ")");
  }
  Mix_Chunk* raw = chunk.get();
  // A failed load is stored too, as a null chunk, so the next request finds it in the map and
  // neither tries the disk nor logs again.
  clips_.emplace(std::string(clip_path), std::move(chunk));
  return raw;
}

void MixerAudio::PlayOneShot(std::string_view clip_path, float volume) {
  Mix_Chunk* chunk = Clip(clip_path);
  if (chunk == nullptr) return;
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) {
    channel = Mix_GroupOldest(-1);
    Mix_HaltChannel(channel);
  }
  if (channel < 0) return;
  // The volume is set before the clip starts, so no loud first samples slip out.
  Mix_Volume(channel, static_cast<int>(ClampVolume(volume) * MIX_MAX_VOLUME + 0.5f));
  if (Mix_PlayChannel(channel, chunk, 0) < 0) core::log::Warning("audio", std::string("cannot play: ") + Mix_GetError());
}

void MixerAudio::StopAll() { Mix_HaltChannel(-1); }

int MixerAudio::PlayingChannels() const { return Mix_Playing(-1); }

}  // namespace audio
