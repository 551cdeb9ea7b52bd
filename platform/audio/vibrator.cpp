/*
 * Counts each vibration request and reports it on the "haptics" channel.
 */
#include "platform/audio/vibrator.h"

#include "platform/core/log.h"

namespace audio {

void RecordingVibrator::Vibrate() {
  ++count_;
  core::log::Info("haptics", "vibrate");
}

}  // namespace audio
