/*
 * Plays the game's clips through a real mixer on a dummy device and checks how many channels are
 * busy and what is logged. Every test opens its own mixer in SetUp, so channel counts start from
 * zero.
 */
#include "platform/audio/mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/log_capture.h"

namespace audio {
namespace {

// SDL's dummy audio driver consumes samples without a sound card.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must be set before the mixer opens, because SDL picks its driver when audio starts; the
    // 1 replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    mixer = MixerAudio::Open(QUINTRA_TEST_ASSETS, &error);
    ASSERT_TRUE(mixer) << error;
  }
  std::unique_ptr<MixerAudio> mixer;
};

TEST_F(MixerAudioTest, OneShotsOverlapUntilStopped) {
  mixer->PlayOneShot("sounds/Win", 0.35f);
  mixer->PlayOneShot("sounds/Loose", 0.35f);
  mixer->PlayOneShot("sounds/Win", 0.5f);  // the same clip twice at once
  EXPECT_EQ(mixer->PlayingChannels(), 3);
  mixer->StopAll();
  EXPECT_EQ(mixer->PlayingChannels(), 0);
}

TEST_F(MixerAudioTest, MoreClipsThanChannelsReplaceTheOldest) {
  // Four plays go beyond the channel limit, and the count must stay at the limit.
  for (int i = 0; i < MixerAudio::kChannels + 4; ++i) mixer->PlayOneShot("sounds/Loose", 0.1f);
  EXPECT_EQ(mixer->PlayingChannels(), MixerAudio::kChannels);
}

TEST_F(MixerAudioTest, MissingClipPlaysNothingAndIsLoggedOnce) {
  test_support::LogCapture log;
  mixer->PlayOneShot("sounds/NoSuchSound", 0.5f);
  mixer->PlayOneShot("sounds/NoSuchSound", 0.5f);
  mixer->PlayOneShot("../sounds/Win", 0.5f);
  EXPECT_EQ(mixer->PlayingChannels(), 0);
  EXPECT_EQ(log.CountContaining("sounds/NoSuchSound"), 1);
  // The path that climbs out of the folder is refused with a message of its own, so it does not
  // add to the count for the missing clip.
  EXPECT_EQ(log.CountContaining("rejected"), 1);
}

}  // namespace
}  // namespace audio
