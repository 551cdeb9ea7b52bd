#pragma once
// The process-wide log below every layer. Informational lines pass only when their
// channel is switched on; warnings and errors always pass. Each line gets the local
// time in front, "HH:mm:ss.fff: ". Logging never changes what deterministic code computes.
#include <functional>
#include <string>
#include <string_view>

namespace core::log {

enum class Level { Info, Warning, Error };

// Receives every line that passes, prefix included.
using Sink = std::function<void(Level level, std::string_view channel, std::string_view line)>;

void SetChannel(std::string_view channel, bool enabled);
bool ChannelEnabled(std::string_view channel);

void Info(std::string_view channel, std::string_view message);
void Warning(std::string_view channel, std::string_view message);
void Error(std::string_view channel, std::string_view message);

// Replaces where lines go (standard error by default); an empty sink restores it.
void SetSink(Sink sink);

// "HH:mm:ss.fff: " of the local time now.
std::string LocalTimePrefix();
// The same form for given clock values, for tests.
std::string FormatTimePrefix(int hours, int minutes, int seconds, int millis);

}  // namespace core::log
