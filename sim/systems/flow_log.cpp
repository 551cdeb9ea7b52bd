/*
 * Drops messages from predicted frames and passes the rest to the core log; Info also asks whether
 * its channel is enabled, while Warning and Error skip that test here.
 */
#include "sim/systems/flow_log.h"

#include "platform/core/log.h"
#include "sim/game.h"

namespace Sim::FlowLog {

void Info(const Frame& frame, std::string_view channel, std::string_view message) {
  if (frame.IsVerified() && core::log::ChannelEnabled(channel)) core::log::Info(channel, message);
}

void Warning(const Frame& frame, std::string_view message) {
  if (frame.IsVerified()) core::log::Warning(kFlowChannel, message);
}

void Error(const Frame& frame, std::string_view message) {
  if (frame.IsVerified()) core::log::Error(kFlowChannel, message);
}

}  // namespace Sim::FlowLog
