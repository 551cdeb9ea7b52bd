#pragma once
// The sheet of the score card: the column headers and the container of rows and bubbles.
#include <array>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"

class Paper : public engine::Behaviour {
 public:
  static constexpr int kColumns = 4;
  void Configure(engine::Params& params) override;

  std::array<engine::NodeRef, kColumns> playerImageParent, playerImage, playerColor;
  engine::NodeRef rowContainer;
};
