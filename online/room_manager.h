#pragma once
// The room manager: holder of the room client and the one place that starts simulation
// runs. One behaviour of the boot scene, kept for the whole run; each frame, in the
// Services stage, it services the room client and advances the runs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/room_client.h"
#include "online/simulation_runners.h"
#include "platform/engine/behaviour.h"
#include "platform/lockstep/asset_database.h"

class RuntimeConfigContainer;

class RoomManager : public engine::Behaviour {
 public:
  static constexpr std::string_view kLocalRunner = "Local";

  static inline std::unique_ptr<RoomClient> Client;
  static RoomManager* Instance();

  void Awake() override;
  void OnDestroy() override;

  static bool Connected();
  static bool InRoom();
  static bool LeaveRoom();
  static bool Disconnect();

  // Local match: fills the container's settings block and starts the run "Local" with
  // every human seat on this device. False when the run cannot start.
  bool StartSimulationGameOffline(RuntimeConfigContainer& container, int32_t humans, int32_t bots,
                                  int32_t currentPlayer, int32_t currentRoll, bool continueGame);
  // A run has started: one player block per local player.
  void OnGameStart(SimulationRunners::Runner& runner);

  static SimulationRunners& Runners();

 private:
  // The local players' names and seats, taken at the start from the game setup's seats
  // (so the later compaction of the seat kinds cannot move them).
  std::vector<std::string> localNames_;
  std::vector<int32_t> localSeats_;
  // The one instance; a second copy destroys itself and touches nothing.
  bool claimed_ = false;
};
