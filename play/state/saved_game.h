#pragma once
// The saved local game's text: written from the client card, read back only when every
// part of it fits the match it would continue. Outside bytes: a damaged or hostile text
// is refused with the fault named, never half-applied.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/client/category.h"

namespace saved_game {

constexpr size_t kMaxBytes = 16 * 1024;
constexpr int32_t kMaxDepth = 4;  // object, rows, row
constexpr int32_t kMaxRowScore = 1000;
constexpr int32_t kMaxRolls = 3;
constexpr int32_t kDice = 6;

struct State {
  std::vector<Category> rows;
  int32_t currentPlayer = -1;
  int32_t currentRoll = 0;
  std::array<int32_t, kDice> dice{};
};

// What the text must match: the current rules' fresh card, the seats and dice in play.
struct Expected {
  std::span<const Category> freshRows;
  int32_t playerCount = 1;
  int32_t diceCount = 5;
};

nlohmann::ordered_json Write(const State& state);
// The state, sums recomputed by the caller's rules; nothing and `fault` set when the
// text does not fit.
std::optional<State> Read(std::string_view text, const Expected& expected, std::string& fault);

}  // namespace saved_game
