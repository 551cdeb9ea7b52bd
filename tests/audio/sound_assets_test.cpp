// The synthesised effects in the build's assets: one playable file per effect.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SoundNames() {
  std::vector<std::string> names;
  std::stringstream list(QUINTRA_SOUNDS);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

TEST(SoundAssets, EveryEffectIsAShortAudibleUnclippedMonoClip) {
  const std::vector<std::string> names = SoundNames();
  ASSERT_EQ(names.size(), 19u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string file = std::string(QUINTRA_TEST_ASSETS) + "/sounds/" + name + ".wav";
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(file.c_str(), &spec, &bytes, &length), nullptr) << SDL_GetError();
    std::vector<int16_t> samples(length / 2);
    std::memcpy(samples.data(), bytes, samples.size() * 2);
    SDL_FreeWAV(bytes);

    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    const double seconds = static_cast<double>(samples.size()) / spec.freq;
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, 2.0);
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 10000);  // audible once the game's volume is applied
    EXPECT_LT(peak, 32767);  // never clipped
    // Starts and ends at rest, so no click.
    EXPECT_LT(std::abs(samples.front()), 200);
    EXPECT_LT(std::abs(samples.back()), 200);
  }
}

}  // namespace
