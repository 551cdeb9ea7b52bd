#pragma once
// The statistics screen as the hub hands it the backend's statistics: the screen
// registers itself in World::statisticsScreen while it is open.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct BackendStatistics {
  std::vector<std::pair<std::string, int32_t>> values;  // statistic name, value
};

class StatisticsScreen {
 public:
  virtual ~StatisticsScreen() = default;
  virtual void ShowStatistics(const BackendStatistics& result) = 0;
  virtual void ShowStatisticsError(const std::string& error) = 0;
};
