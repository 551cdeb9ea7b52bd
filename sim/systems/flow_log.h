#pragma once
// Logging from the systems. Online, a tick is computed again each time late input arrives;
// only the verified computation logs, so each line appears once per peer.
#include <string_view>

#include "sim/frame_fwd.h"

namespace Sim::FlowLog {

inline constexpr std::string_view kFlowChannel = "flow";
inline constexpr std::string_view kKIChannel = "ki";

void Info(const Frame& frame, std::string_view channel, std::string_view message);
void Warning(const Frame& frame, std::string_view message);
void Error(const Frame& frame, std::string_view message);

}  // namespace Sim::FlowLog
