/*
 * Converts between instants and calendar fields, with chrono arithmetic for UTC and the C library
 * for the machine's zone. The UTC conversion is the common base: the system clock falls back on it
 * when the C library gives no result, and the fake clock shifts by its fixed offset around it.
 * Fractions of a second are lost on the way to fields.
 */
#include "platform/services/wall_clock.h"

#include <ctime>

namespace services {
namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::seconds;
using std::chrono::sys_days;

CivilTime FromSeconds(std::chrono::sys_seconds at) {
  // Floor, not truncation, keeps times before 1970 on the right day: -1 s falls on day -1 and
  // leaves 23:59:59.
  const sys_days day = floor<days>(at);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{at - day};
  CivilTime civil;
  civil.year = static_cast<int>(date.year());
  civil.month = static_cast<int>(static_cast<unsigned>(date.month()));
  civil.day = static_cast<int>(static_cast<unsigned>(date.day()));
  civil.hour = static_cast<int>(time.hours().count());
  civil.minute = static_cast<int>(time.minutes().count());
  civil.second = static_cast<int>(time.seconds().count());
  civil.weekday = static_cast<int>(std::chrono::weekday{day}.c_encoding());
  return civil;
}

// Days and seconds as written, without a zone; out-of-range fields roll over.
std::chrono::sys_seconds ToSeconds(const CivilTime& civil) {
  const sys_days first_of_month{std::chrono::year{civil.year} / std::chrono::month{1} / std::chrono::day{1}};
  // Stepping months from the first of January cannot meet a missing day such as 31 February; month
  // 14 of 2025 becomes February 2026.
  const auto months = std::chrono::months{civil.month - 1};
  const sys_days month_start{std::chrono::year_month_day{first_of_month} + months};
  return month_start + days{civil.day - 1} + std::chrono::hours{civil.hour} + std::chrono::minutes{civil.minute} +
         seconds{civil.second};
}

}  // namespace

CivilTime WallClock::ToUtc(TimePoint instant) { return FromSeconds(floor<seconds>(instant)); }

WallClock::TimePoint WallClock::FromUtc(const CivilTime& utc) { return ToSeconds(utc); }

WallClock::TimePoint SystemWallClock::Now() const { return std::chrono::system_clock::now(); }

CivilTime SystemWallClock::ToLocal(TimePoint instant) const {
  const std::time_t at = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  if (localtime_r(&at, &local) == nullptr) return ToUtc(instant);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
          local.tm_wday};
}

WallClock::TimePoint SystemWallClock::FromLocal(const CivilTime& civil) const {
  std::tm local{};
  local.tm_year = civil.year - 1900;
  local.tm_mon = civil.month - 1;
  local.tm_mday = civil.day;
  local.tm_hour = civil.hour;
  local.tm_min = civil.minute;
  local.tm_sec = civil.second;
  // A negative flag makes mktime work out for itself whether daylight saving applies on that date.
  local.tm_isdst = -1;
  const std::time_t at = std::mktime(&local);
  if (at == static_cast<std::time_t>(-1)) return FromUtc(civil);
  return std::chrono::system_clock::from_time_t(at);
}

FakeWallClock::FakeWallClock(const CivilTime& utc, seconds utc_offset) : now_(FromUtc(utc)), offset_(utc_offset) {}

// Shifts the instant and reads it as UTC: with an offset of 3600 s, 12:00 UTC reads as 13:00.
CivilTime FakeWallClock::ToLocal(TimePoint instant) const { return ToUtc(instant + offset_); }

WallClock::TimePoint FakeWallClock::FromLocal(const CivilTime& local) const { return FromUtc(local) - offset_; }

}  // namespace services
