#pragma once
// The install-attribution service: named events with text parameters.
#include <string_view>
#include <vector>

#include "platform/services/event_params.h"

namespace services {

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void TrackEvent(std::string_view name, const EventParams& params) = 0;
};

class RecordingAttribution final : public Attribution {
 public:
  void TrackEvent(std::string_view name, const EventParams& params) override { events.push_back({std::string(name), params}); }
  std::vector<RecordedEvent> events;
};

}  // namespace services
