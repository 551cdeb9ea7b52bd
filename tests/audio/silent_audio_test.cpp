#include "platform/audio/silent_audio.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/audio/vibrator.h"
#include "tests/support/log_capture.h"

namespace audio {
namespace {

TEST(SilentAudio, RecordsOverlappingPlaysWithClampedVolumesAndStopAll) {
  SilentAudio sound;
  AudioPlayer& player = sound;
  player.PlayOneShot("sounds/Dice1", 0.3f);
  player.PlayOneShot("sounds/Dice2", 0.3f);
  player.PlayOneShot("sounds/Button", 7.0f);
  player.PlayOneShot("sounds/Warn", -1.0f);
  player.PlayOneShot("sounds/Wow", std::numeric_limits<float>::quiet_NaN());
  player.StopAll();
  // Volumes are kept within 0 to 1: 7 becomes 1 and -1 becomes 0. NaN must become 0 too, as a
  // stored NaN would equal nothing. StopAll leaves the list of plays intact.
  EXPECT_EQ(sound.Played(), (std::vector<PlayedClip>{{"sounds/Dice1", 0.3f},
                                                     {"sounds/Dice2", 0.3f},
                                                     {"sounds/Button", 1.0f},
                                                     {"sounds/Warn", 0.0f},
                                                     {"sounds/Wow", 0.0f}}));
  EXPECT_EQ(sound.StopAllCalls(), 1);
  sound.Forget();
  EXPECT_TRUE(sound.Played().empty());
  EXPECT_EQ(sound.StopAllCalls(), 0);
}

TEST(RecordingVibrator, CountsAndLogsEachVibration) {
  core::log::SetChannel("haptics", true);
  test_support::LogCapture log;
  RecordingVibrator motor;
  motor.Vibrate();
  motor.Vibrate();
  EXPECT_EQ(motor.Count(), 2);
  EXPECT_EQ(log.CountContaining("vibrate"), 2);
  // The channel setting outlives the test, so it is switched off again for the tests that follow.
  core::log::SetChannel("haptics", false);
}

}  // namespace
}  // namespace audio
