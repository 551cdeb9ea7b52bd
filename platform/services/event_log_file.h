#pragma once
// The desktop stand-in for the analytics and attribution services: every event becomes
// one JSON line {"time":..., "event":..., "params":{...}} appended to a file, so a person
// or a test can see what would have been sent.
#include <filesystem>
#include <string_view>

#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/services/event_params.h"

namespace services {

class EventLogFile {
 public:
  explicit EventLogFile(std::filesystem::path path) : path_(std::move(path)) {}
  // A file that cannot be written is logged once; the game goes on without it.
  void Append(std::string_view name, const EventParams& params);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool failure_logged_ = false;
};

class DesktopAnalytics final : public Analytics {
 public:
  explicit DesktopAnalytics(std::filesystem::path path) : file_(std::move(path)) {}
  void LogEvent(std::string_view name, const EventParams& params) override { file_.Append(name, params); }

 private:
  EventLogFile file_;
};

class DesktopAttribution final : public Attribution {
 public:
  explicit DesktopAttribution(std::filesystem::path path) : file_(std::move(path)) {}
  void TrackEvent(std::string_view name, const EventParams& params) override { file_.Append(name, params); }

 private:
  EventLogFile file_;
};

}  // namespace services
