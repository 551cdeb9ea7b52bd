// The lobby's room road: connecting, its own room, start and cancel, and what the room
// tells it.
#include "online/lobby/match_making.h"

#include "online/rooms/room_manager.h"
#include "platform/engine/engine.h"
#include "platform/net/room_protocol.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"
#include "shell/shell_context.h"
#include "shell/hub/world.h"

namespace {

// An older client still leaving is given this long before it is cut.
constexpr double kOldClientWaitSeconds = 5;

// Names for the log only; a value outside the enum gives "Unknown".
const char* CauseName(net::RoomDisconnectCause cause) {
  switch (cause) {
    case net::RoomDisconnectCause::Own: return "DisconnectByClientLogic";
    case net::RoomDisconnectCause::ServerGone: return "ServerGone";
    case net::RoomDisconnectCause::SessionRefused: return "SessionRefused";
    case net::RoomDisconnectCause::Timeout: return "Timeout";
  }
  return "Unknown";
}

}  // namespace

// Waits out an older link, connects, then joins the inviter's room or creates its own.
// OnJoinedRoom or one of the failure callbacks carries on from there.
engine::Routine MatchMaking::ConnectToSimulation() {
  ShowInfo(shell::UiText("CONNECTING"));
  // Measured on the engine's unscaled clock, so a slowed or paused game time does not stretch the
  // wait.
  const double until = engine().clock().unscaled_time() + kOldClientWaitSeconds;
  while (RoomManager::Connected() && engine().clock().unscaled_time() < until) co_await engine::nextFrame();
  if (RoomManager::Connected()) {
    Debug::LogWarning("Alter Raum-Client noch verbunden, er wird getrennt");
    RoomManager::Disconnect();
  }
  RoomManager::Connect(DisplayName());
  RoomManager::AddTarget(this);
  // Tells OnDestroy that there is a target to remove.
  registered_ = true;
  Debug::Log(std::string("Verbunden und bereit: ") + (RoomManager::ReadyToCreateOrJoin() ? "True" : "False"));
  while (!RoomManager::ReadyToCreateOrJoin()) co_await engine::nextFrame();
  BackendLogin* backend = W->context().backend;
  if (!isInvited_ || !backend) {
    Debug::Log("Erstelle Raum: " + DisplayName());
    CreateOwnRoom(DisplayName());
  } else {
    Debug::Log("Trete Raum bei: " + backend->soll_joinen);
    RoomManager::JoinRoom(backend->soll_joinen);
    // An invitation is used once; a name left here would make the next Awake join it again.
    backend->soll_joinen.clear();
  }
}

// The room's size is playercount_ at the moment of the call.
void MatchMaking::CreateOwnRoom(const std::string& name) { RoomManager::CreateRoom(playercount_, false, name); }

void MatchMaking::OnConnected() { Debug::Log("On Connected"); }

void MatchMaking::OnDisconnected(net::RoomDisconnectCause cause) {
  Debug::Log(std::string("################DISCO: ") + CauseName(cause));
  // A disconnect the player asked for needs no further exit, and ending_ keeps a repeated one from
  // starting Leave twice.
  if (leaving_ || ending_) return;
  ending_ = true;
  Leave();
}

// Reached after the first connect, an accepted invitation, a search, and the return to the own
// room after a cancel. The flags waitstart_ and isInvited_ and the master role tell these apart.
void MatchMaking::OnJoinedRoom(bool created) {
  const net::RoomInfo* room = RoomManager::Room();
  if (!room) return;
  if (created) Debug::Log("OnCreatedRoom");
  Debug::Log("OnJoinedRoom: " + room->name + " waitstart= " + (waitstart_ ? "True" : "False"));
  createRetries_ = 0;
  if (W) W->SetTouchBlock(false);
  // PrintPlayerNames seats only members with a whole-number avatar property, so each phone has to
  // publish its own.
  RoomManager::SetPlayerProperties({{"avatar", Prefs::backendAvatar}});
  shell::SetNodeActive(player2, true);
  shell::SetNodeActive(player4, true);
  const bool master = RoomManager::IsMasterClient();
  if (master) {
    SendRoomVars();
  } else {
    // A guest takes the size the room already has and loses the toggle for the other one.
    shell::SetNodeActive(room->max_players == 2 ? player4 : player2, false);
    playercount_ = room->max_players;
  }
  // The first join of a phone without an invitation only ends the connecting notice; no countdown
  // starts until the button is pressed.
  if (waitstart_) {
    waitstart_ = false;
    HideInfo();
    return;
  }
  // A master in a hidden room waits for friends or for the start button; only a visible room goes
  // on to the search countdown.
  if (master && !room->visible) return;
  if (isInvited_) {
    // The guest's button now means cancel. Its countdown comes later, with the host's "newtimer"
    // or a CloseGame event.
    isStart_ = false;
    HideInfo();
    SetButtonLabel("Matchmaking_Cancel");
    ShowPlayerPanel();
  } else {
    StartCountdown();
  }
  // A guest takes over the stored bots and deadline; the master has just written them in
  // SendRoomVars.
  if (!master) ReadRoomVars();
}

void MatchMaking::OnCreateRoomFailed(int32_t code, const std::string& message) {
  Debug::Log("OnCreatedRoom failed: " + message + " Code: " + std::to_string(code));
  // Five retries are allowed, so the sixth failure in a row gives up and leaves the lobby. Any
  // successful join sets the count back to 0.
  if (++createRetries_ > kMaxCreateRetries) {
    Debug::LogWarning("Raum nach " + std::to_string(kMaxCreateRetries) + " Versuchen nicht erstellt");
    createRetries_ = 0;
    Alert("BACKEND_ERROR");
    onPressed(4);
    return;
  }
  std::string name = DisplayName();
  // The number is added to a fresh display name each time, so suffixes do not pile up over several
  // tries.
  if (code == net::room::kNameTaken) name += std::to_string(Globals::random2(1, 999999));
  CreateOwnRoom(name);
}

void MatchMaking::OnJoinRoomFailed(int32_t code, const std::string& message) {
  Debug::Log("OnJoinRoomFailed: " + message + " Code: " + std::to_string(code));
  if (W) W->SetTouchBlock(false);
  if (!isInvited_) {
    // With a search running isStart_ is false, so this acts as a cancel and leads back to the
    // phone's own room.
    StartAbbruchPressed();
    return;
  }
  // A failed invitation is explained, then the phone falls back to a room of its own.
  Alert(code == net::room::kRoomFull ? "BACKEND_GAMEFULL" : "BACKEND_NOINVITATION");
  CreateOwnRoom(DisplayName());
  state_ = -1;
  HideInfo();
  // With the flag down, a later failed join takes the branch above.
  isInvited_ = false;
}

void MatchMaking::OnJoinRandomFailed(int32_t, const std::string& message) {
  Debug::Log("OnJoinedRandomRoom failed:" + message);
  if (W) W->SetTouchBlock(false);
}

void MatchMaking::OnLeftRoom() {
  Debug::Log("OnLeftRoom: ");
  // Stops Update whatever the state, as the old room's deadline no longer counts.
  waiting_ = 0;
  ShowStartNames();
}

// Only logs: the seat is drawn once the member's avatar property arrives.
void MatchMaking::OnMemberEntered(const net::RoomMember& member) { Debug::Log("OnPlayerEnteredRoom: " + member.nickname); }

void MatchMaking::OnMemberLeft(const net::RoomMember& member) {
  Debug::Log("OnPlayerLeftRoom: " + member.nickname);
  PrintPlayerNames();
}

void MatchMaking::OnPlayerPropertiesChanged(const net::RoomMember& member, const nlohmann::json& changed) {
  Debug::Log("PlayerProperties Update: " + member.nickname + " changed: " + changed.dump());
  PrintPlayerNames();
}

void MatchMaking::OnRoomPropertiesChanged(const nlohmann::json& changed) {
  Debug::Log("OnRoomPropertiesUpdate: " + changed.dump());
  // The master wrote these values and has already acted on them; only guests follow.
  if (RoomManager::IsMasterClient() || !changed.is_object()) return;
  if (const auto it = changed.find(net::room::kMaxPlayersKey); it != changed.end() && it->is_number_integer()) {
    const int32_t value = it->get<int32_t>();
    // The panel knows only layouts for two and four; other sizes are passed over.
    if (value == 2 || value == 4) {
      playercount_ = value;
      Debug::Log("OnRoomPropertiesUpdate MAXPLAYER: " + std::to_string(value));
      ShowPlayerPanel();
    }
  }
  if (changed.contains("cancel")) {
    Debug::Log("OnRoomPropertiesUpdate CANCEL");
    // Marks the cancel as the host's, so that DoStartAbbruch stops the countdown but keeps this
    // guest in the room.
    clicked_own_ = false;
    StartAbbruchPressed();
  }
  if (const auto it = changed.find("newtimer"); it != changed.end() && it->is_number()) {
    Debug::Log("OnRoomPropertiesUpdate NEWTIMER");
    waiting_ = it->get<double>();
    StartCountdown();
  }
}

// StartGame loads the match on each phone that receives it. CloseGame is sent for a full room and
// skips the search, going straight to the 3 s window.
void MatchMaking::OnRoomEvent(int32_t code, int32_t, const nlohmann::json&) {
  switch (static_cast<RoomManager::RoomEventCode>(code)) {
    case RoomManager::RoomEventCode::StartGame:
      if (RoomManager::IsMasterClient()) RoomManager::SetRoomProperties({{"STARTED", true}});
      if (W && W->context().hooks.loadGame) W->context().hooks.loadGame(true, false, false);
      return;
    case RoomManager::RoomEventCode::CloseGame:
      Debug::Log("Close Game");
      state_ = State_Waiting;
      waiting_ = RoomManager::Time() + STARTS_IN;
      ShowInfo(waittxt_ + " 03");
      return;
    case RoomManager::RoomEventCode::MakeVisible:
      // Only the master sets the new deadline; guests start when the property change reaches them.
      if (!RoomManager::IsMasterClient()) return;
      SendNewWaiting();
      StartCountdown();
      return;
    case RoomManager::RoomEventCode::Kick:
      Debug::Log("Kick angekommen");
      Alert("Matchmaking_Kicked");
      // The kicked guest's button stands at cancel, so this leaves the room and creates its own.
      StartAbbruchPressed();
      return;
  }
}

// One button for start and cancel; the routines read isStart_ to know which is meant. A host with
// guests keeps the room, anyone else changes rooms.
void MatchMaking::StartAbbruchPressed() {
  if (W) W->SetTouchBlock(true);
  if (InOwnRoom() && RoomManager::PlayerCount() > 1) {
    StartRoutine(DoStartAbbruchInvited());
  } else {
    StartRoutine(DoStartAbbruch());
  }
}

engine::Routine MatchMaking::DoStartAbbruchInvited() {
  Debug::Log(std::string("DoStartAbbruchInvited mit ") + (clicked_own_ ? "True" : "False") + " und " +
             (isStart_ ? "True" : "False"));
  if (!isStart_) {
    HideInfo();
    // Ends the countdown before ShowPlayerPanel and the room changes, so Update cannot start the
    // match in between.
    state_ = -1;
    SetButtonLabel("Matchmaking_Start");
    isStart_ = true;
    ShowPlayerPanel();
    // The window's end closed the room; friends may join it again.
    RoomManager::SetRoomState(false, true);
    // Guests look only for the key; the value sent with it is not read.
    RoomManager::SetRoomProperties({{"cancel", waiting_}});
    co_await engine::nextFrame();
    if (W) W->SetTouchBlock(false);
    clicked_own_ = true;
    co_return;
  }
  isStart_ = false;
  SetButtonLabel("Matchmaking_Cancel");
  // Two members in a room for two go straight to the final window; two in a room for four make it
  // visible and search for strangers.
  const bool full = RoomManager::PlayerCount() == playercount_;
  Debug::LogAPP(std::string("Ist voll: ") + (full ? "True" : "False"));
  if (full) {
    RoomManager::CloseGame();
  } else {
    RoomManager::SetRoomState(true, std::nullopt);
    RoomManager::MakeVisible();
  }
  if (W) W->SetTouchBlock(false);
  clicked_own_ = true;
}

// For a phone alone in its room or a guest in another's. A cancel leads back to its own room, a
// start leaves that room for a search.
engine::Routine MatchMaking::DoStartAbbruch() {
  Debug::Log(std::string("DoStartAbbruch mit ") + (clicked_own_ ? "True" : "False") + " und " +
             (isStart_ ? "True" : "False"));
  if (!isStart_) {
    HideInfo();
    state_ = -1;
    // The host cancelled: this guest stays, and as isStart_ remains false, its own next press
    // still leaves the room.
    if (!clicked_own_) {
      if (W) W->SetTouchBlock(false);
      clicked_own_ = true;
      co_return;
    }
    SetButtonLabel("Matchmaking_Start");
    isStart_ = true;
    ShowPlayerPanel();
    // Cleared before the own room is created, so that joining it does not count as an accepted
    // invitation.
    isInvited_ = false;
    if (RoomManager::InRoom()) RoomManager::LeaveRoom();
    while (!RoomManager::ReadyToCreateOrJoin()) co_await engine::nextFrame();
    CreateOwnRoom(DisplayName());
    clicked_own_ = true;
    co_return;
  }
  isStart_ = false;
  SetButtonLabel("Matchmaking_Cancel");
  // The old room must be left and the client ready again before it may enter another. The touch
  // block stays up until OnJoinedRoom or a failure callback lifts it.
  if (RoomManager::InRoom()) RoomManager::LeaveRoom();
  while (!RoomManager::ReadyToCreateOrJoin()) co_await engine::nextFrame();
  RoomManager::JoinOrCreateRoom(playercount_);
  clicked_own_ = true;
}
