/*
 * Routes the game's messages to core::log. Gated brings the channel in line with its switch before
 * it writes, while warnings and errors skip the switches and go straight to the standard channel.
 */
#include "shell/debug.h"

#include "platform/core/log.h"

std::string Debug::getTimestamp() { return core::log::LocalTimePrefix(); }

void Debug::Gated(std::string_view channel, bool enabled, std::string_view message) {
  // Runs for suppressed messages as well, so a switch turned off closes its channel at the next
  // message.
  if (core::log::ChannelEnabled(channel) != enabled) core::log::SetChannel(channel, enabled);
  if (enabled) core::log::Info(channel, message);
}

void Debug::Log(std::string_view message, std::string_view context) {
  const std::string line = context.empty() ? std::string(message) : std::string(message) + " (" + std::string(context) + ")";
  Gated(kAlways, true, line);
}

void Debug::LogWarning(std::string_view message) { core::log::Warning(kStandard, message); }

void Debug::LogError(std::string_view message) { core::log::Error(kStandard, message); }

void Debug::LogException(const std::exception& exception) { core::log::Error(kStandard, exception.what()); }
