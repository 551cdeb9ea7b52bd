// Recorded throw files read from the app's assets (a damaged file must never crash).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "play/dice/throw_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool five : {false, true}) {
    const auto result = ReadThrow(text, five);
    const auto* read = std::get_if<DiceData>(&result);
    if (!read) continue;
    // What is accepted replays safely: finite, unit rotations, and it writes back readably.
    for (const auto& track : read->dice) {
      for (const DiceData::SampleData& s : track) {
        const float norm = std::sqrt(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz + s.rw * s.rw);
        if (!std::isfinite(s.x) || std::abs(norm - 1.0f) > 1e-3f) std::abort();
      }
    }
    if (!std::holds_alternative<DiceData>(ReadThrow(read->ToJSON(), five))) std::abort();
  }
  return 0;
}
