/*
 * Sends time-stamped lines to the installed sink, or to stderr when there is none. Info lines pass
 * only if their channel is switched on, while Warning and Error go straight to Emit. One lock
 * guards the channel switches and another the sink and the output, so lines from several threads
 * come out one at a time.
 */
#include "platform/core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace core::log {
namespace {

// Worker threads (network, HTTP) may log too.
std::mutex& Lock() {
  // Built on first use, which the language makes thread-safe, so logging also works during static
  // initialization.
  static std::mutex m;
  return m;
}

// The channel switches are read by every log call of every thread, and rarely written.
std::shared_mutex& ChannelsLock() {
  static std::shared_mutex m;
  return m;
}

std::map<std::string, bool, std::less<>>& Channels() {
  // The transparent comparator lets find take a string_view without building a string. Callers
  // hold ChannelsLock.
  static std::map<std::string, bool, std::less<>> channels;
  return channels;
}

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

void Emit(Level level, std::string_view channel, std::string_view message) {
  std::string line = LocalTimePrefix();
  line.append(message);
  // The sink runs while this lock is held, so it must not call SetSink or log a line that reaches
  // Emit.
  std::lock_guard<std::mutex> guard(Lock());
  if (CurrentSink()) {
    CurrentSink()(level, channel, line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

void SetChannel(std::string_view channel, bool enabled) {
  std::unique_lock<std::shared_mutex> guard(ChannelsLock());
  Channels()[std::string(channel)] = enabled;
}

bool ChannelEnabled(std::string_view channel) {
  std::shared_lock<std::shared_mutex> guard(ChannelsLock());
  const auto it = Channels().find(channel);
  // A channel that was never set counts as off.
  return it != Channels().end() && it->second;
}

void Info(std::string_view channel, std::string_view message) {
  if (ChannelEnabled(channel)) Emit(Level::Info, channel, message);
}

void Warning(std::string_view channel, std::string_view message) { Emit(Level::Warning, channel, message); }

void Error(std::string_view channel, std::string_view message) { Emit(Level::Error, channel, message); }

void SetSink(Sink sink) {
  std::lock_guard<std::mutex> guard(Lock());
  CurrentSink() = std::move(sink);
}

std::string FormatTimePrefix(int hours, int minutes, int seconds, int millis) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d: ", hours % 100, minutes % 100, seconds % 100, millis % 1000);
  return text;
}

std::string LocalTimePrefix() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // Fills the caller's own tm, not a shared one, as several threads may log at once.
  localtime_r(&seconds, &local);
  return FormatTimePrefix(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
}

}  // namespace core::log
