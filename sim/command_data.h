#pragma once
// The payloads of the three commands: what a phone tells the simulation. The roll checks
// what it reads, so a peer's bytes can never ask for a seventh die or a face the cup
// does not have.
#include <cstdint>
#include <string>

#include "platform/core/bit_stream.h"
#include "platform/lockstep/entity_ref.h"
#include "sim/dice_list.h"

namespace Sim {

// A roll: which recorded throw the views replay, and per die either a kept face
// (negated) or a request to draw it.
struct PlayCommandData {
  static constexpr int32_t kMaxDice = DiceList::kCapacity;
  static constexpr int32_t kDraw = 0;

  int32_t sample = 0;
  DiceList dice;

  // -6..-1 keep that face, 0..6 draw.
  static constexpr bool IsValidValue(int32_t value) { return value >= -6 && value <= 6; }
  // Every value valid.
  bool IsValid() const;
  // Die i as sent; a die the list does not reach is drawn.
  int32_t Die(int32_t i) const;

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

// A status report: the seat whose view reports, and its new working state (the client
// always sends false).
struct StatusCommandData {
  lockstep::EntityRef entityRef;
  bool working = false;

  // The entity as index then version, 32 bits each, then working as 1 bit.
  void Serialize(core::BitStream& stream);
  // "Entity: <entity> : <true|false>".
  std::string ToString() const;

  friend bool operator==(const StatusCommandData&, const StatusCommandData&) = default;
};

}  // namespace Sim
