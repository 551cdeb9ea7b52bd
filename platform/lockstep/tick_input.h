#pragma once
// What one tick brings into the simulation, per player slot: at most one command, at
// most one player data block, and whether the slot's player is absent.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/lockstep/command.h"
#include "platform/lockstep/player_ref.h"

namespace lockstep {

struct SlotInput {
  std::shared_ptr<const DecodedCommand> command;                 // null: none this tick
  std::shared_ptr<const std::vector<uint8_t>> player_data;       // null: none this tick
  bool absent = false;                                           // the slot's player is not present
};

struct TickInput {
  std::array<SlotInput, kMaxPlayers> slots;
};

// The input a frame keeps for each slot: the command of its tick and the presence flag.
struct PlayerInput {
  std::shared_ptr<const DecodedCommand> command;
  bool present = false;
};

}  // namespace lockstep
