#pragma once
// A statistics slot's table of the six best totals, best first. Places never stored
// count with their defaults, so a fresh table already holds six entries.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace shell {

struct TopPlace {
  std::string name;
  int32_t points = 0;
  friend bool operator==(const TopPlace&, const TopPlace&) = default;
};

inline constexpr int32_t kTopPlaces = 6;
using TopTable = std::array<TopPlace, kTopPlaces>;

TopPlace DefaultTopPlace(int32_t place);
// Enters the total at the first place whose points are not higher (ties go above the
// stored entry); the places below move down and the last falls out. The place taken,
// or nothing when the total is below all six.
std::optional<int32_t> EnterTopScore(TopTable& table, const std::string& name, int32_t total);

}  // namespace shell
