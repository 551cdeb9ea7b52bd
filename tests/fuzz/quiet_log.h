#pragma once
// Rejected inputs are logged; a fuzzer rejects millions, so its log goes nowhere.
#include <string_view>

#include "platform/core/log.h"

inline int SilenceLog() {
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  return 0;
}
