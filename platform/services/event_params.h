#pragma once
// Parameters of an analytics or attribution event: text to text, in the order the
// caller built them (services show them in that order).
#include <string>
#include <utility>
#include <vector>

namespace services {

using EventParams = std::vector<std::pair<std::string, std::string>>;

struct RecordedEvent {
  std::string name;
  EventParams params;
  friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

}  // namespace services
