/*
 * Checks the clip path and volume that ClipOf gives for a sample of the effects, and that numbers
 * without an effect give no clip.
 */
#include "shell/hub/sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

TEST(Sounds, EachEffectHasItsClipAndVolume) {
  const std::vector<std::tuple<Sounds, std::string, float>> cases = {
      {Sounds::Button, "sounds/Button", 0.5f},     {Sounds::Switch_Off, "sounds/Switch_Off", 0.5f},
      {Sounds::Dice1, "sounds/Dice1", 0.3f},       {Sounds::Dice3, "sounds/Dice3", 0.3f},
      {Sounds::Count, "sounds/Count", 0.35f},      {Sounds::Whoosh, "sounds/Whoosh", 0.3f},
      {Sounds::Loose, "sounds/Loose", 0.35f},      {Sounds::BubbleOff, "sounds/BubbleOff", 0.35f},
      {Sounds::Message, "sounds/Message", 0.55f},
  };
  for (const auto& [sound, path, volume] : cases) {
    const auto clip = ClipOf(sound);
    // Stops the test here, because the lines below read the optional and it must not be empty.
    ASSERT_TRUE(clip.has_value()) << path;
    EXPECT_EQ(clip->path, path);
    EXPECT_FLOAT_EQ(clip->volume, volume) << path;
  }
  // A cast can put any number into the enum, so ClipOf has to answer with an empty optional on
  // both sides of the range.
  EXPECT_FALSE(ClipOf(static_cast<Sounds>(19)).has_value());
  EXPECT_FALSE(ClipOf(static_cast<Sounds>(-1)).has_value());
}

}  // namespace
}  // namespace shell
