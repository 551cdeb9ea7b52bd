#pragma once
// Loads the match settings into the frame when the run starts: the continued game's roll
// count and dice, and the score card's rows.
#include <string_view>

#include "sim/game.h"

namespace Sim {

class GlobalSystem final : public System {
 public:
  void OnInit(Frame& frame) override;
  std::string_view Name() const override { return "GlobalSystem"; }
};

}  // namespace Sim
