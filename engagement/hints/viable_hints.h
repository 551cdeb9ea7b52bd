#pragma once
// Which hints may show now: switched on for this platform, inside their launch, version,
// hour and date windows, and of the highest priority present (counted from 0).
#include <string>
#include <vector>

#include "engagement/hints/hint.h"

namespace HintsManager {

struct ViableInputs {
  int32_t launches = 0;      // this launch included
  std::string appVersion;    // "1.4.2"
  int hour = 0;              // local 0..23
  std::string date;          // local month "." day without leading zeros: "3.7"
};

// A window whose min lies above its max wraps around (22 to 6 o'clock, 12.20 to 1.6).
bool InLaunchWindow(const Hint& hint, int32_t launches);
bool InVersionWindow(std::string_view min, std::string_view max, std::string_view value);
bool InHourWindow(const Hint& hint, int hour);

// The viable hints in file order (the caller shuffles when the set asks for it).
std::vector<Hint> BuildViableList(const std::vector<Hint>& hints, const ViableInputs& now);

}  // namespace HintsManager
