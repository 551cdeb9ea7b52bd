#pragma once
// Counts the current turn's timer, on verified frames only and only once the room is
// filled, so every peer and view sees the same expiry.
#include <string_view>

#include "sim/game.h"

namespace Sim {

class TurnTimerSystem final : public System {
 public:
  void Update(Frame& frame) override;
  std::string_view Name() const override { return "TurnTimerSystem"; }
};

}  // namespace Sim
