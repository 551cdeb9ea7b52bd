/*
 * Turns counts and backend values into label text and totals; nothing is stored, so the functions
 * can be called alone and in any order.
 */
#include "shell/screens/statistics/stats_format.h"

#include <fmt/format.h>

namespace shell {

int StatsSlotOfModus(int32_t modus) { return modus >= 0 && modus <= 2 ? modus : 0; }

// fmt formats without the locale unless asked ("{:L}"), so the point is always a point.
std::string StatShare(int32_t count, int32_t games) {
  if (games == 0) return std::to_string(count);
  // The cast comes before the division, so 2 of 3 games gives 0.6667 and "66.67 %", where integer
  // division would give 0.
  return fmt::format("{:.2f} %", static_cast<double>(count) / games * 100.0);
}

std::string TopShare(int32_t points, int32_t max_points) {
  if (max_points == 0) return "0.00";
  return fmt::format("{:.2f}", static_cast<double>(points) * 100.0 / max_points);
}

OnlineTotals SumOnline(const BackendStatistics& result) {
  int64_t losses = 0, wins = 0, ties = 0;
  for (const auto& [name, value] : result.values) {
    if (name == "losses") losses = value;
    else if (name == "wins") wins = value;
    else if (name == "ties") ties = value;
  }
  return {losses + wins + ties, wins};
}

}  // namespace shell
