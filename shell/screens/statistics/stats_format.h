#pragma once
// What the statistics screen writes into its labels, apart from the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/hub/statistics_screen.h"

namespace shell {

// The statistics slot a rule mode opens on: free rules (3) and anything unknown show
// slot 0, the presets their own.
int StatsSlotOfModus(int32_t modus);
// count of n games as a share, "66.67 %"; with no games the plain count.
std::string StatShare(int32_t count, int32_t games);
// A top score's share of the slot's reference total, "50.00" (no percent sign).
std::string TopShare(int32_t points, int32_t max_points);

struct OnlineTotals {
  int64_t games = 0;  // losses + wins + ties: three 32-bit counts do not fit in 32 bits
  int64_t won = 0;
};
// The backend's "losses", "wins" and "ties"; a later entry of a name overrides an
// earlier one, other names are skipped.
OnlineTotals SumOnline(const BackendStatistics& result);

}  // namespace shell
