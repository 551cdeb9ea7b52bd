/*
 * Turns a sound value into a clip path and volume by using the value as an index into a constant
 * table.
 */
#include "shell/hub/sounds.h"

#include <array>
#include <string_view>

namespace shell {
namespace {

struct Effect {
  std::string_view name;
  float volume;
};

// In value order.
constexpr std::array<Effect, 19> kEffects = {{
    {"Button", 0.5f},   {"Switch_On", 0.5f}, {"Switch_Off", 0.5f}, {"Dice1", 0.3f},     {"Dice2", 0.3f},
    {"Dice3", 0.3f},    {"Count", 0.35f},    {"Hint1", 0.35f},     {"Hint3", 0.35f},    {"Whoosh", 0.3f},
    {"Sigh", 0.35f},    {"Wow", 0.35f},      {"Warn", 0.35f},      {"Win", 0.35f},      {"Loose", 0.35f},
    {"Draw", 0.35f},    {"BubbleOn", 0.35f}, {"BubbleOff", 0.35f}, {"Message", 0.55f},
}};

}  // namespace

std::optional<SoundClip> ClipOf(Sounds sound) {
  const int value = static_cast<int>(sound);
  // Callers may cast a computed number to the enum, as PlayDiceSounds does, so the range is tested
  // before indexing.
  if (value < 0 || value >= static_cast<int>(kEffects.size())) return std::nullopt;
  const Effect& effect = kEffects[static_cast<size_t>(value)];
  // Value 3 gives "sounds/Dice1" at 0.3.
  return SoundClip{"sounds/" + std::string(effect.name), effect.volume};
}

}  // namespace shell
