/*
 * Installs itself as the log's sink on construction, stores each line that arrives and removes the
 * sink on destruction, so a test can count and search the lines logged in between.
 */
#pragma once
// Collects every line core::log lets through while the fixture lives.
#include <string>
#include <vector>

#include "platform/core/log.h"

struct LogCapture {
  struct Line {
    core::log::Level level;
    std::string channel;
    std::string text;
  };
  std::vector<Line> lines;

  LogCapture() {
    // The views are copied into strings, because they need not outlive the call.
    core::log::SetSink([this](core::log::Level level, std::string_view channel, std::string_view text) {
      lines.push_back({level, std::string(channel), std::string(text)});
    });
  }
  ~LogCapture() { core::log::SetSink({}); }
  // The sink holds this object's address, and a copy's destructor would end the capture early.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  size_t Count(core::log::Level level) const {
    size_t n = 0;
    for (const Line& l : lines) n += l.level == level ? 1 : 0;
    return n;
  }
  // Warnings and errors.
  size_t Problems() const { return Count(core::log::Level::Warning) + Count(core::log::Level::Error); }
  // An empty result means that there was no problem, or one with an empty text.
  std::string FirstProblem() const {
    for (const Line& l : lines) {
      if (l.level != core::log::Level::Info) return l.text;
    }
    return "";
  }
  bool Contains(std::string_view part) const {
    for (const Line& l : lines) {
      if (l.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
};
