/*
 * Writes a calendar day as English text and reads it back, using the same two name tables both
 * ways. Parsing eats the text from the left, one separator at a time, and looks at the results
 * only at the end, since a failed piece yields an empty word or no value that the final checks
 * catch.
 */
#include "engagement/attribution/long_date.h"

#include <array>
#include <charconv>
#include <chrono>

namespace engagement {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};

template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// The next word up to `end` (not included); empty when `end` is missing.
std::string_view Take(std::string_view& text, std::string_view end) {
  // A missing separator leaves the text unshortened, and the empty word matches no name and no
  // number.
  const size_t at = text.find(end);
  if (at == std::string_view::npos) return {};
  const std::string_view word = text.substr(0, at);
  text.remove_prefix(at + end.size());
  return word;
}

std::optional<int> Digits(std::string_view text, size_t min, size_t max) {
  if (text.size() < min || text.size() > max) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole piece, so "1a" is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatLongDate(const services::CivilTime& date) {
  // A weekday or month out of range falls back to Sunday or January, which keeps the table index
  // valid.
  const int weekday = date.weekday >= 0 && date.weekday < 7 ? date.weekday : 0;
  const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
  std::string day = std::to_string(date.day);
  if (day.size() < 2) day = "0" + day;
  return std::string(kWeekdays[weekday]) + ", " + day + " " + std::string(kMonths[month - 1]) + " " +
         std::to_string(date.year);
}

std::optional<services::CivilTime> ParseLongDate(std::string_view text) {
  // The order of these calls matters: "Thursday, 01 January 2026" gives 4, 1, 0 and then the
  // remaining "2026".
  const int weekday = IndexOf(kWeekdays, Take(text, ", "));
  const std::optional<int> day = Digits(Take(text, " "), 1, 2);
  const int month = IndexOf(kMonths, Take(text, " "));
  const std::optional<int> year = Digits(text, 4, 4);
  if (weekday < 0 || !day || month < 0 || !year) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(month + 1)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Refuses days the calendar lacks, such as 30 February.
  if (!date.ok()) return std::nullopt;
  services::CivilTime civil;
  civil.year = *year;
  civil.month = month + 1;
  civil.day = *day;
  // Computed from the date, so a wrong weekday name in the text is accepted but not kept.
  civil.weekday = static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
  return civil;
}

}  // namespace engagement
