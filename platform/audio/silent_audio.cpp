/*
 * Records each requested clip with its clamped volume, in call order.
 */
#include "platform/audio/silent_audio.h"

#include "platform/audio/volume.h"

namespace audio {

void SilentAudio::PlayOneShot(std::string_view clip_path, float volume) {
  played_.push_back({std::string(clip_path), ClampVolume(volume)});
}

}  // namespace audio
