#pragma once
// The lock-step engine's version, written into the build's versions.txt for the info
// screen. Raise it when frames, the wire protocol or the checksum order change.
#include <string_view>

namespace lockstep {

inline constexpr std::string_view kEngineVersion = "1.0.0";

}  // namespace lockstep
