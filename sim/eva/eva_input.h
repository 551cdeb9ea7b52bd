#pragma once
// What one evaluation is given. Both evaluator instances take the same plain inputs, so
// the simulation's frame and the client's card only differ in how they gather them.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "sim/roll.h"
#include "sim/rule_options.h"

namespace Sim::eva {

// The counted dice of a roll as absolute faces, with the dice per face.
struct EvaDice {
  int32_t count = 0;                // the dice count D (0..6)
  std::array<int32_t, 6> faces{};   // faces[i] for i < count; a kept die counts by its face
  std::array<int32_t, 7> n{};       // n[f]: dice showing face f

  // values: a kept die as its negated face. A value whose face is outside 1..6 counts as
  // a die that shows no face.
  static EvaDice FromValues(std::span<const int32_t> values, int32_t diceCount) {
    EvaDice d;
    d.count = Roll::ClampCount(diceCount);
    for (size_t i = 0; i < static_cast<size_t>(d.count); ++i) {
      const int32_t face = i < values.size() ? Roll::Face(values[i]) : 0;
      d.faces[i] = face >= 1 && face <= 6 ? face : 0;
      if (d.faces[i] != 0) ++d.n[static_cast<size_t>(d.faces[i])];
    }
    return d;
  }
  int32_t Count(int32_t face) const { return face >= 1 && face <= 6 ? n[static_cast<size_t>(face)] : 0; }
  std::span<const int32_t> Faces() const { return std::span<const int32_t>(faces).first(static_cast<size_t>(count)); }
};

// An inclusive draw low..high; the level-1 coin is the only user.
using RandomDraw = std::function<int32_t(int32_t low, int32_t high)>;

template <class Row>
struct EvaInput {
  std::span<Row> rows;       // the card in card order; ratings are written into it
  int32_t actorId = 0;       // the seat's score column
  int32_t numRoll = 0;       // rolls made this turn: 1, 2 aim, 3 writes, anything else no row
  EvaDice dice;
  RuleOptions options;
  int32_t level = 2;         // 0 easy, 1 medium, 2 hard
  RandomDraw draw;           // needed at level 1; without it the coin always falls low
};

}  // namespace Sim::eva
