/*
 * Filters hints by platform switch and by launch, version, hour and date windows, then keeps those
 * of the top priority; dates go through the version comparison, as both are dotted numbers.
 */
#include "engagement/hints/viable_hints.h"

#include <algorithm>

#include "engagement/hints/version_compare.h"

namespace HintsManager {

bool InLaunchWindow(const Hint& hint, int32_t launches) {
  const int32_t min = hint.minLaunchNr;
  const int32_t max = hint.maxLaunchNr;
  // A negative bound is open, so only two set bounds can wrap. With min 10 and max 3, launches 2
  // and 12 pass and 5 fails.
  if (min >= 0 && max >= 0 && min > max) return launches >= min || launches <= max;
  return (min < 0 || launches >= min) && (max < 0 || launches <= max);
}

bool InVersionWindow(std::string_view min, std::string_view max, std::string_view value) {
  if (!min.empty() && !max.empty() && IsLower(max, min)) return !IsLower(value, min) || !IsLower(max, value);
  // Both ends are inclusive: "not lower than min" and "max not lower than value" let equal values
  // through.
  return (min.empty() || !IsLower(value, min)) && (max.empty() || !IsLower(max, value));
}

bool InHourWindow(const Hint& hint, int hour) {
  const float h = static_cast<float>(hour);
  const float min = hint.minHour;
  const float max = hint.maxHour;
  if (min > max && min > -1 && max > -1) return h >= min || h <= max;
  return (min <= -1 || h >= min) && (max <= -1 || h <= max);
}

std::vector<Hint> BuildViableList(const std::vector<Hint>& hints, const ViableInputs& now) {
  std::vector<Hint> viable;
  int32_t top = 0;
  for (const Hint& hint : hints) {
    if (!hint.activeAndroid) continue;
    if (!InLaunchWindow(hint, now.launches)) continue;
    if (!InVersionWindow(hint.minGameVer, hint.maxGameVer, now.appVersion)) continue;
    if (!InHourWindow(hint, now.hour)) continue;
    if (!InVersionWindow(hint.minDate, hint.maxDate, now.date)) continue;
    top = std::max(top, hint.priority);
    viable.push_back(hint);
  }
  // Runs after the loop because the top is known only then. It starts at 0, so negative priorities
  // never pass.
  std::erase_if(viable, [top](const Hint& h) { return h.priority < top; });
  return viable;
}

}  // namespace HintsManager
