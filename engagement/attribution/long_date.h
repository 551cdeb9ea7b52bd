#pragma once
// The first start's date as the settings store keeps it: one fixed English long-date
// pattern, "dddd, dd MMMM yyyy" ("Thursday, 01 January 2026"), whatever the system
// language, so a text written on one phone reads back on any other.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/wall_clock.h"

namespace engagement {

std::string FormatLongDate(const services::CivilTime& date);
// The date (time of day 0:00) or nothing when the text is not of that form or names no
// real day.
std::optional<services::CivilTime> ParseLongDate(std::string_view text);

}  // namespace engagement
