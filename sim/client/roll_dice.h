#pragma once
// One die of the client's roll: its face and whether the player keeps it.
#include <cstdint>
#include <string>

struct RollDice {
  int32_t value = 0;  // the face 1..6, always positive
  bool kept = false;

  // A negative value is a kept die whose face is the value negated.
  explicit RollDice(int32_t signedValue) : value(signedValue < 0 ? -signedValue : signedValue), kept(signedValue < 0) {}
  RollDice(int32_t face, bool isKept) : value(face), kept(isKept) {}

  // -1, 0 or 1 by face, ascending.
  int CompareTo(const RollDice& other) const { return value < other.value ? -1 : (value > other.value ? 1 : 0); }
  std::string ToString() const { return std::to_string(value) + ":" + (kept ? "True" : "False"); }
};
