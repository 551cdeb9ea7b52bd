#pragma once
// The room manager: holder of the room client and the room server's clock, and the one
// place that starts simulation runs. One behaviour of the boot scene, kept for the whole
// run; each frame, in the Services stage, it services the room client and advances the
// runs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/rooms/room_client.h"
#include "online/rooms/room_service_settings.h"
#include "online/rooms/simulation_runners.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/lockstep/asset_database.h"
#include "platform/net/room_service_client.h"

class RuntimeConfigContainer;

class RoomManager : public engine::Behaviour {
 public:
  static constexpr std::string_view kLocalRunner = "Local";
  enum class RoomEventCode : uint8_t { StartGame = 110, CloseGame = 111, MakeVisible = 112, Kick = 113 };

  static inline std::unique_ptr<RoomClient> Client;
  // Where Connect goes: the settings asset, with the program's --rooms over it.
  static inline online::RoomServiceSettings settings;
  // A running online match that broke: peers disagree, or the run could not go on.
  static inline engine::Event<> onChecksumError;
  static inline engine::Event<> onRunBroken;

  static RoomManager* Instance();

  void Awake() override;
  void OnDestroy() override;

  // A new client in Client, connecting with the backend session; the service names the
  // player after the session's display name.
  static void Connect(const std::string& nickname);
  static bool Connected();
  static bool InRoom();
  static bool ReadyToCreateOrJoin();
  static bool CreateRoom(int32_t maxPlayers, bool visible, const std::string& name);
  static bool JoinRoom(const std::string& name);
  static bool JoinOrCreateRoom(int32_t maxPlayers);
  static bool LeaveRoom();
  static bool Disconnect();
  // Callback targets of the current client (none without one).
  static void AddTarget(net::RoomCallbacks* target);
  static void RemoveTarget(net::RoomCallbacks* target);

  // The server clock in ms, and in seconds as one value for every reader of a frame.
  static uint32_t ServerTimestamp();
  static double Time();
  static bool IsMasterClient();
  // The current room, its members by ascending actor number, and this phone's member.
  static const net::RoomInfo* Room();
  static std::vector<net::RoomMember> PlayerList();
  static int32_t PlayerCount();
  static const net::RoomMember* LocalPlayer();
  static void SetRoomProperties(const nlohmann::json& props);
  static void SetPlayerProperties(const nlohmann::json& props);
  static void SetRoomState(std::optional<bool> visible, std::optional<bool> open);

  // Master only, to every member with the sender: 110, 111, 112.
  static void SendGameStarted();
  static void CloseGame();
  static void MakeVisible();
  // 113 to that member alone.
  static void Kick(const net::RoomMember& member);

  // Local match: fills the container's settings block and starts the run "Local" with
  // every human seat on this device. False when the run cannot start.
  bool StartSimulationGameOffline(RuntimeConfigContainer& container, int32_t humans, int32_t bots,
                                  int32_t currentPlayer, int32_t currentRoll, bool continueGame);
  // Online match in the current room: one local player, the room's seats, the relay as
  // transport, the runner named after this player's user id. False when it cannot start.
  bool StartSimulationGameOnline(RuntimeConfigContainer& container);
  // A run has started: one player block per local player.
  void OnGameStart(SimulationRunners::Runner& runner);

  static SimulationRunners& Runners();

 private:
  static void RaiseToAll(int32_t code);
  // The assets of a run, with the play turn's timer patched; null (logged) when the
  // settings block does not fit them.
  static std::shared_ptr<const lockstep::AssetDatabase> RunAssets(const Sim::RuntimeConfig& config, bool timer);
  static std::optional<std::vector<uint8_t>> SettingsBytes(const Sim::RuntimeConfig& config);

  // The local players' names and seats, taken at the start from the game setup's seats
  // (so the later compaction of the seat kinds cannot move them).
  std::vector<std::string> localNames_;
  std::vector<int32_t> localSeats_;
  bool online_ = false;
  static inline double frametime_ = -1;
  static inline int64_t frame_ = -1;
  // The one instance; a second copy destroys itself and touches nothing.
  bool claimed_ = false;
};
