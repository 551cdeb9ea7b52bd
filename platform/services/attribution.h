#pragma once
// The install-attribution service: started once with the app's developer key, then named
// events with text parameters.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/event_params.h"

namespace services {

class Attribution {
 public:
  virtual ~Attribution() = default;
  // The desktop's service needs no key and keeps its events in a file.
  virtual void Start(std::string_view /*developer_key*/) {}
  virtual void TrackEvent(std::string_view name, const EventParams& params) = 0;
};

class RecordingAttribution final : public Attribution {
 public:
  void Start(std::string_view developer_key) override { started_with.emplace_back(developer_key); }
  void TrackEvent(std::string_view name, const EventParams& params) override { events.push_back({std::string(name), params}); }
  std::vector<RecordedEvent> events;
  std::vector<std::string> started_with;
};

}  // namespace services
