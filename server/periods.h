#pragma once
// The UTC week or month a periodic statistic counts for: a value written in an earlier
// period reads as 0, and the leaderboards of a period list only its own values.
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// "W2026-52" (ISO week) for PointsWeekly, "M2026-12" for PointsMonthly, empty otherwise.
std::string PeriodOf(std::string_view statistic, int64_t unix_seconds);

}  // namespace server
