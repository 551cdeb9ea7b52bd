#pragma once
// Takes the roll and commit commands of the slot whose play turn is active, once they pass
// the move checks; every other command is left alone.
#include <string_view>

#include "sim/game.h"

namespace Sim {

class CommandSystem final : public System {
 public:
  void Update(Frame& frame) override;
  std::string_view Name() const override { return "CommandSystem"; }
};

}  // namespace Sim
