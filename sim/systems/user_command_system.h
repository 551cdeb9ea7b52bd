#pragma once
// Executes the status reports of the seats' views: a seat's view has finished presenting
// the last step.
#include <string_view>

#include "sim/game.h"

namespace Sim {

class UserCommandSystem final : public System {
 public:
  void Update(Frame& frame) override;
  std::string_view Name() const override { return "UserCommandSystem"; }
};

}  // namespace Sim
