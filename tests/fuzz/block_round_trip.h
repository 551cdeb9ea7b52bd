#pragma once
// The property every block fuzzer checks: reading never crashes, and whatever reads is a
// block that writes again and reads back the same. Rejected inputs are logged; a fuzzer
// rejects millions, so its log goes nowhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/core/log.h"

inline int SilenceLog() {
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  return 0;
}

// Block offers static FromByteArray(bytes) and ToByteArray(block).
template <class Block>
int CheckBlockRoundTrip(const uint8_t* data, size_t size) {
  const auto block = Block::FromByteArray(std::span(data, size));
  if (!block) return 0;
  const auto bytes = Block::ToByteArray(*block);
  if (!bytes) std::abort();
  const auto again = Block::FromByteArray(*bytes);
  if (!again || !(*again == *block)) std::abort();
  return 0;
}
