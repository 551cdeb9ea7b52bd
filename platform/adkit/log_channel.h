#pragma once

#include <string_view>

namespace adkit {

// The log channel the ad kit's files and its overlay report on.
inline constexpr std::string_view kLogChannel = "adkit";

}  // namespace adkit
