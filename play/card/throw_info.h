#pragma once
// The rolls-left markers: three before the first roll, none after the third.
#include <array>
#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"

class ThrowInfo : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void UpdateRoll(int32_t rollsUsed);
  int32_t Shown() const;

  int32_t roll = 0;
  std::array<engine::NodeRef, 3> marker;
};
