#pragma once
// One seeded throw of the dice on the table, simulated by Bullet at a fixed step, and
// the rules a throw must pass to be kept.
#include <cstdint>
#include <optional>
#include <string>

#include "play/dice/throw_file.h"
#include "tools/throw_recorder/table_layout.h"

namespace recorder {

struct ThrowSettings {
  double step = 1.0 / 60.0;
  int max_steps = 600;             // 10 s: a throw still moving then is redrawn
  float gravity = 30.0f;           // units/s^2 for a die of edge 1
  float rest_seconds = 0.3f;       // still this long: asleep
  float flat_degrees = 3.0f;       // top face this close to up
  float clearance = 1.25f;         // centres at least this many edges apart
  float view_margin = 0.04f;       // of the viewport, around every landed corner
};

// A kept throw, or nothing with `reason` saying which rule it broke.
std::optional<DiceData> RecordThrow(const TableLayout& table, int diceCount, uint64_t seed,
                                    const ThrowSettings& settings, std::string& reason);

}  // namespace recorder
