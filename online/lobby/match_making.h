#pragma once
// The online lobby (scene "UI_MatchMaking"): the phone connects to the room service, sits
// in a room of its own named after its display name, invites friends or goes looking for
// strangers, and when the countdown ends every phone of the room loads the match.
// Countdowns are deadlines on the room server's clock (RoomManager::Time).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "platform/net/room_service_client.h"
#include "shell/popups/popup_buttons.h"

class World;

class MatchMaking : public engine::Behaviour, public net::RoomCallbacks {
 public:
  static constexpr double WAITING_FOR_PLAYERS = 10;
  static constexpr double STARTS_IN = 3;
  static constexpr int32_t State_Searching = 0;
  static constexpr int32_t State_Waiting = 1;
  // Failed creates tried again before the lobby gives up.
  static constexpr int kMaxCreateRetries = 5;
  // Room seconds a kicked member may stay before the host gives the smaller room up.
  static constexpr double kKickWaitSeconds = 10;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Bound in the scene.
  void StartAbbruchPressed();
  void InvitePressed(int seat);
  void Player2Pressed(bool on);
  void Player4Pressed(bool on);
  void Back();
  void SetTouchBlock(int value);

  // Menu bar and invitations.
  void onPressed(int code);
  void onInvited();

  // net::RoomCallbacks
  void OnConnected() override;
  void OnDisconnected(net::RoomDisconnectCause cause) override;
  void OnJoinedRoom(bool created) override;
  void OnCreateRoomFailed(int32_t code, const std::string& message) override;
  void OnJoinRoomFailed(int32_t code, const std::string& message) override;
  void OnJoinRandomFailed(int32_t code, const std::string& message) override;
  void OnLeftRoom() override;
  void OnMemberEntered(const net::RoomMember& member) override;
  void OnMemberLeft(const net::RoomMember& member) override;
  void OnRoomPropertiesChanged(const nlohmann::json& changed) override;
  void OnPlayerPropertiesChanged(const net::RoomMember& member, const nlohmann::json& changed) override;
  void OnRoomEvent(int32_t code, int32_t sender, const nlohmann::json& data) override;

  // What the lobby shows and counts, for its tests.
  int32_t state() const { return state_; }
  double waiting() const { return waiting_; }
  int32_t playercount() const { return playercount_; }
  bool isStart() const { return isStart_; }
  const std::array<bool, 4>& belegt() const { return belegt_; }

 private:
  void ShowPlayerPanel();
  void ShowStartNames();
  void PrintPlayerNames();
  void ShowSeat(size_t seat, const std::string& name, int32_t avatar);
  void ShowInfo(const std::string& text);
  void HideInfo();
  void SetButtonLabel(std::string_view key);
  void SetSlider(double value);
  void StartCountdown();
  void SendRoomVars();
  void SendNewWaiting();
  void ClearBots();
  void MakeBot(size_t seat);
  void ReadRoomVars();
  void CreateOwnRoom(const std::string& name);
  bool InOwnRoom() const;
  std::string DisplayName() const;
  void Leave();
  void Alert(std::string_view key);

  engine::Routine ConnectToSimulation();
  engine::Routine DoStartAbbruchInvited();
  engine::Routine DoStartAbbruch();
  engine::Routine WaitForAllLeft();
  engine::Routine Disco();
  engine::Routine EndScreen();

  World* W = nullptr;
  engine::NodeRef buttonStartAbbruch, buttonText, anim, playerC, playerD, infoPanel, infoTxt, timeSlider, player2,
      player4;
  std::array<engine::NodeRef, 4> playerNames, playerAvatars, invites, invitesText;

  std::array<bool, 4> belegt_{true, false, false, false};
  std::vector<int32_t> players_;
  int32_t playercount_ = 2;
  bool isStart_ = true;
  int32_t state_ = -1;
  double waiting_ = 0;
  std::string searchtxt_, waittxt_;
  bool waitstart_ = true;
  bool isInvited_ = false;
  bool clicked_own_ = true;
  bool ignore_ = false;
  int createRetries_ = 0;
  // The lobby is on its way out (Back, or a lost link); later disconnections only log.
  bool leaving_ = false;
  bool ending_ = false;
  bool registered_ = false;

  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
};
