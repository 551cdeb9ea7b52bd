#pragma once
// The payloads of the roll and commit commands: what a phone tells the simulation.
// Both check what they read, so a peer's bytes can never ask for a seventh die or a
// face the cup does not have.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/bit_stream.h"

namespace Sim {

// A roll: which recorded throw the views replay, and per die either a kept face
// (negated) or a request to draw it.
struct PlayCommandData {
  static constexpr int32_t kMaxDice = 6;
  static constexpr int32_t kDraw = 0;

  int32_t sample = 0;
  std::vector<int32_t> dice;

  // -6..-1 keep that face, 0..6 draw.
  static constexpr bool IsValidValue(int32_t value) { return value >= -6 && value <= 6; }
  // At most six dice, each a valid value.
  bool IsValid() const;
  // Die i as sent; a die the list does not reach is drawn.
  int32_t Die(int32_t i) const;
  static constexpr bool IsKept(int32_t value) { return value < 0; }

  // sample, the list's length and each value as 32 bits. Fails the stream on a payload
  // that is not valid, when writing as well as when reading.
  void Serialize(core::BitStream& stream);
  // Each die value followed by " ".
  std::string ToString() const;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.sample);
    visit(self.dice);
  }
  friend bool operator==(const PlayCommandData&, const PlayCommandData&) = default;
};

// A commit: the row and the points the sender computed (0 on a selectable row strikes it).
struct CommitCommandData {
  int32_t category = 0;
  int32_t points = 0;

  void Serialize(core::BitStream& stream);
  // " Category: <category> Points: <points>".
  std::string ToString() const;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.category);
    visit(self.points);
  }
  friend bool operator==(const CommitCommandData&, const CommitCommandData&) = default;
};

}  // namespace Sim
