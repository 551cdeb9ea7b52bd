/*
 * Defines the interface that takes named events, and an implementation that copies each name with
 * its parameters into a public list, in call order, for later inspection.
 */
#pragma once
// The analytics service: named events with text parameters.
#include <string_view>
#include <vector>

#include "platform/services/event_params.h"

namespace services {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void LogEvent(std::string_view name, const EventParams& params) = 0;
};

class RecordingAnalytics final : public Analytics {
 public:
  void LogEvent(std::string_view name, const EventParams& params) override { events.push_back({std::string(name), params}); }
  std::vector<RecordedEvent> events;
};

}  // namespace services
