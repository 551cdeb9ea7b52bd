#pragma once
// Collects the log lines of a test instead of printing them.
#include <string>
#include <vector>

#include "platform/core/log.h"

class LogCapture {
 public:
  LogCapture() {
    core::log::SetSink([this](core::log::Level level, std::string_view, std::string_view line) {
      if (level != core::log::Level::Info) problems.emplace_back(line);
      lines.emplace_back(line);
    });
  }
  ~LogCapture() { core::log::SetSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(std::string_view part) const {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> lines;
  std::vector<std::string> problems;  // warnings and errors
};
