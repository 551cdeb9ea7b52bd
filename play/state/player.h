#pragma once
// The client's record of one seat, indexed by actor id in GameData::player.
#include <cstdint>
#include <optional>
#include <string>

#include "sim/enums.h"

struct Player {
  int32_t id = 0;  // actor id once the simulation created the seat
  std::string playername;
  std::optional<std::string> backendID;  // "" for computer seats, none until set
  int32_t playerRef = 0;                 // the simulation's player slot, raw (slot + 1)
  Sim::EndState endState = Sim::EndState::None;
  int32_t avatar = 0;  // 0: the computer avatar
  bool me = false;     // played on this device
  bool bot = false;
  bool active = false;  // takes part in the match
  bool bonusWow = false;
  bool bonusSigh = false;
  int32_t quintras_done = 0;
  int32_t color = 0;  // the seat's place in the game setup, 0..3
  bool removed = false;

  // The hub's picture of the seat's avatar (0: the computer's).
  std::string GetAvatarTexture() const;
};
