/*
 * Turns a time into the label of the UTC month or ISO week holding it, by arithmetic on whole
 * days.
 */
#include "server/periods.h"

#include <chrono>
#include <cstdio>

namespace server {

std::string PeriodOf(std::string_view statistic, int64_t unix_seconds) {
  using namespace std::chrono;
  // Rounds down, not toward zero, so a time before 1970 keeps its own day.
  const sys_days day = floor<days>(sys_seconds{seconds{unix_seconds}});
  char text[32];
  if (statistic == "PointsMonthly") {
    const year_month_day ymd{day};
    std::snprintf(text, sizeof text, "M%04d-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()));
    return text;
  }
  if (statistic == "PointsWeekly") {
    // The ISO week's year is the year of its Thursday.
    const weekday wd{day};
    const int from_monday = static_cast<int>(wd.iso_encoding()) - 1;
    // Friday 1 January 2027 has from_monday 4 and Thursday 31 December 2026, so its year is 2026.
    const sys_days thursday = day - days{from_monday} + days{3};
    const year iso_year = year_month_day{thursday}.year();
    const sys_days first_thursday_week = sys_days{iso_year / January / 4};
    const int jan4_from_monday = static_cast<int>(weekday{first_thursday_week}.iso_encoding()) - 1;
    const sys_days week1_monday = first_thursday_week - days{jan4_from_monday};
    // For that Friday, the Mondays 29 December 2025 and 28 December 2026 lie 364 days apart: 364 /
    // 7 + 1 gives W2026-53.
    const int week = static_cast<int>((day - days{from_monday} - week1_monday).count() / 7) + 1;
    std::snprintf(text, sizeof text, "W%04d-%02d", static_cast<int>(iso_year), week);
    return text;
  }
  return {};
}

}  // namespace server
