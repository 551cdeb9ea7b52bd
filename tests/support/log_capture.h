/*
 * Points the log sink at a list for as long as the object lives, so a test can look for lines
 * afterwards. The sink holds this object's address, so it must not be copied.
 */
#pragma once
// Collects the log lines written while it lives (tests only).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace test_support {

class LogCapture {
 public:
  LogCapture() {
    core::log::SetSink([this](core::log::Level, std::string_view, std::string_view line) { lines.emplace_back(line); });
  }
  // Sets an empty sink and does not bring back an earlier one, so captures cannot be nested.
  ~LogCapture() { core::log::SetSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Counts lines, not occurrences: a line that holds the text twice adds one.
  int CountContaining(std::string_view text) const {
    int count = 0;
    for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  std::vector<std::string> lines;
};

}  // namespace test_support
