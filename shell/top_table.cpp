/*
 * Supplies default places, 200 points for place 0 down to 150 for place 5, and inserts new totals
 * in order.
 */
#include "shell/top_table.h"

namespace shell {

TopPlace DefaultTopPlace(int32_t place) { return TopPlace{"Velora Games", 200 - 10 * place}; }

std::optional<int32_t> EnterTopScore(TopTable& table, const std::string& name, int32_t total) {
  for (int32_t p = 0; p < kTopPlaces; ++p) {
    if (table[static_cast<size_t>(p)].points > total) continue;
    // Runs from the bottom up so no entry is overwritten before it is copied: with p = 3, 4 moves
    // to 5, then 3 to 4.
    for (int32_t i = kTopPlaces - 1; i > p; --i) table[static_cast<size_t>(i)] = table[static_cast<size_t>(i - 1)];
    table[static_cast<size_t>(p)] = TopPlace{name, total};
    return p;
  }
  return std::nullopt;
}

}  // namespace shell
