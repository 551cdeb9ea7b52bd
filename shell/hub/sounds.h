#pragma once
// The nineteen sound effects and the fixed volume each is played at. The clips are
// "sounds/" + the effect's name.
#include <optional>
#include <string>

enum class Sounds {
  Button = 0,
  Switch_On = 1,
  Switch_Off = 2,
  Dice1 = 3,
  Dice2 = 4,
  Dice3 = 5,
  Count = 6,
  Hint1 = 7,
  Hint3 = 8,
  Whoosh = 9,
  Sigh = 10,
  Wow = 11,
  Warn = 12,
  Win = 13,
  Loose = 14,
  Draw = 15,
  BubbleOn = 16,
  BubbleOff = 17,
  Message = 18,
};

namespace shell {

struct SoundClip {
  std::string path;
  float volume = 0;
};

// The clip and volume of an effect; nothing for a value outside 0 to 18.
std::optional<SoundClip> ClipOf(Sounds sound);

}  // namespace shell
