// The lobby's life, what it shows and its countdown.
#include "online/lobby/match_making.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "online/rooms/room_manager.h"
#include "online/screens/friends/friends.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/net/room_protocol.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "play/screen/widget_on.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"

using play::On;

namespace {

// Avatar number drawn on a seat that no member holds, beside the "any player" text.
constexpr int32_t kAnyPlayerAvatar = 4;

}  // namespace

// The keys must match the scene's spelling letter for letter, mixed case included ("Buttontext",
// "anim", "PlayerC").
void MatchMaking::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  buttonStartAbbruch = ref("ButtonStartAbbruch");
  buttonText = ref("Buttontext");
  anim = ref("anim");
  playerC = ref("PlayerC");
  playerD = ref("PlayerD");
  infoPanel = ref("infoPanel");
  infoTxt = ref("infoTxt");
  timeSlider = ref("timeSlider");
  player2 = ref("player2");
  player4 = ref("player4");
  shell::NodesAt(params, "PlayerNames", playerNames);
  shell::NodesAt(params, "PlayerAvatars", playerAvatars);
  shell::NodesAt(params, "Invites", invites);
  shell::NodesAt(params, "InvitesText", invitesText);
}

// Without a World nothing is set up: no connection starts and registered_ stays false, so
// OnDestroy removes no callback target.
void MatchMaking::Awake() {
  W = World::getInstance();
  if (!W) return;
  ignore_ = false;
  const BackendLogin* backend = W->context().backend;
  // An invitation is a room name left in soll_joinen. It is noted here because ConnectToSimulation
  // clears the string once it has asked to join.
  isInvited_ = backend && !backend->soll_joinen.empty();
  W->hintspaused = false;
  searchtxt_ = shell::UiText("Matchmaking_Searching");
  waittxt_ = shell::UiText("Matchmaking_Waiting");
  SetSlider(0);
  playercount_ = 2;
  isStart_ = true;
  state_ = -1;
  waiting_ = 0;
  ShowPlayerPanel();
  ShowStartNames();
  // The routine reads isInvited_ and playercount_, so both must be set before this.
  StartRoutine(ConnectToSimulation());
  SetButtonLabel("Matchmaking_Start");
  if (MenuManager* bar = MenuManager::instance) bar->ShowInvite();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &MatchMaking::onPressed);
  invited_token_ = World::onInvited.Subscribe(this, &MatchMaking::onInvited);
  // Touches stay blocked until a room is joined; OnJoinedRoom lifts the block.
  W->SetTouchBlock(true);
  // An invited phone skips the quiet first join: with waitstart_ down, OnJoinedRoom goes on to its
  // guest branch.
  waitstart_ = !isInvited_;
}

void MatchMaking::OnDestroy() {
  block_.Release();
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
  // The target is added late in ConnectToSimulation, so a lobby closed during the wait before it
  // has none to remove.
  if (registered_) RoomManager::RemoveTarget(this);
}

void MatchMaking::SetTouchBlock(int value) {
  // During the first connect the animation's own block calls are dropped and Awake's block stands.
  if (!waitstart_) block_.FromAnimation(value);
}

void MatchMaking::Alert(std::string_view key) {
  if (!W) return;
  W->makeAlert(0, "", key, true, PopupAlertData::OK_BUTTON);
}

std::string MatchMaking::DisplayName() const {
  const BackendLogin* backend = W ? W->context().backend : nullptr;
  return backend ? backend->displayName() : std::string();
}

// Ownership goes by room name, not by who is master; without a room the answer is false.
bool MatchMaking::InOwnRoom() const {
  const net::RoomInfo* room = RoomManager::Room();
  return room && room->name == DisplayName();
}

void MatchMaking::SetButtonLabel(std::string_view key) { shell::SetNodeText(buttonText, shell::UiText(key)); }

void MatchMaking::SetSlider(double value) {
  // Clamped because Update's 1 - remaining / length leaves the range once a deadline has passed:
  // 0.2 s late on a 10 s window gives 1.02.
  if (auto* image = On<ui::Image>(timeSlider)) image->SetFillAmount(static_cast<float>(std::clamp(value, 0.0, 1.0)));
}

void MatchMaking::ShowInfo(const std::string& text) {
  shell::SetNodeActive(infoPanel, true);
  shell::SetNodeText(infoTxt, text);
}

void MatchMaking::HideInfo() { shell::SetNodeActive(infoPanel, false); }

// Lays the panel out from playercount_, so callers set that first. While ignore_ is up,
// Player2Pressed and Player4Pressed return at once, and a toggle set here cannot pass for a
// finger's press.
void MatchMaking::ShowPlayerPanel() {
  Debug::Log("ShowPlayerPanel");
  shell::SetNodeActive(player2, true);
  shell::SetNodeActive(player4, true);
  ignore_ = true;
  // Only the master picks the size, so a guest sees just the toggle in force: with playercount_ 4,
  // player4 is on and player2 hidden.
  if (RoomManager::Client && !RoomManager::IsMasterClient()) {
    const bool four = playercount_ == 4;
    if (auto* toggle = On<ui::Toggle>(four ? player4 : player2)) toggle->SetIsOn(true);
    shell::SetNodeActive(four ? player2 : player4, false);
  }
  shell::SetNodeActive(playerC, playercount_ == 4);
  shell::SetNodeActive(playerD, playercount_ == 4);
  ignore_ = false;
}

// The seat must be 0 to 3; it indexes the node arrays unchecked.
void MatchMaking::ShowSeat(size_t seat, const std::string& name, int32_t avatar) {
  shell::SetNodeText(playerNames[seat], name);
  if (auto* image = On<ui::Image>(playerAvatars[seat]); image && W) image->SetSprite(W->GetAvatarTexture("", avatar));
}

// The view outside a room: this phone on seat 0, three open seats with invite buttons. Marking
// only seat 0 as taken leaves the others to the bots in Update.
void MatchMaking::ShowStartNames() {
  ShowSeat(0, DisplayName(), Prefs::backendAvatar);
  shell::SetNodeActive(invites[0], false);
  belegt_ = {true, false, false, false};
  for (size_t seat = 1; seat < 4; ++seat) {
    ShowSeat(seat, shell::UiText("Matchmaking_AnyPlayer"), kAnyPlayerAvatar);
    shell::SetNodeText(invitesText[seat], shell::UiText("Matchmaking_Invite"));
    shell::SetNodeActive(invites[seat], true);
  }
}

void MatchMaking::PrintPlayerNames() {
  const std::vector<net::RoomMember> members = RoomManager::PlayerList();
  players_.clear();
  for (const net::RoomMember& member : members) players_.push_back(member.actor);
  // Ascending actor numbers give each phone the same seat order, whatever order the list came in:
  // actors 7, 3, 5 sit as 3, 5, 7. Player2Pressed also relies on this order to choose whom to
  // kick.
  std::sort(players_.begin(), players_.end());
  const size_t count = std::min<size_t>(members.size(), 4);
  for (size_t i = 0; i < count; ++i) {
    belegt_[i] = false;
    // The search cannot miss, since players_ was filled from this same list.
    const auto member = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.actor == players_[i]; });
    const auto avatar = member->props.find("avatar");
    // A member whose avatar property has not arrived yet keeps its seat's old picture and counts
    // as not seated; OnPlayerPropertiesChanged draws the list again when it comes.
    if (avatar == member->props.end() || !avatar->is_number_integer()) continue;
    shell::SetNodeActive(invites[i], false);
    ShowSeat(i, member->nickname, avatar->get<int32_t>());
    belegt_[i] = true;
  }
  const bool master = RoomManager::IsMasterClient();
  for (size_t i = count; i < 4; ++i) {
    belegt_[i] = false;
    ShowSeat(i, shell::UiText("Matchmaking_AnyPlayer"), kAnyPlayerAvatar);
    shell::SetNodeText(invitesText[i], shell::UiText("Matchmaking_Invite"));
    // Inviting is the master's right, and only while no countdown runs.
    shell::SetNodeActive(invites[i], master && state_ == -1);
  }
}

// Sets the state but no deadline. Update stands still while waiting_ is 0, so the deadline may be
// set before or after this call.
void MatchMaking::StartCountdown() {
  state_ = State_Searching;
  ShowInfo(searchtxt_);
}

// Seat 0 keeps the empty name and -1, as SendRoomVars makes bots for seats 1 to 3 only.
void MatchMaking::ClearBots() {
  if (!W) return;
  W->botnames.fill(std::string());
  W->botavatars.fill(-1);
}

void MatchMaking::MakeBot(size_t seat) {
  if (!W) return;
  W->botnames[seat] = World::CreateBotName();
  W->botavatars[seat] = Globals::random2(1, Globals::MAX_AVATAR);
}

// The master chooses the bots and the deadline once and stores them in the room, so that all
// phones show the same. Keys count from one: seat 1 is written as "bot2name" and "bot2avatar". At
// room time 100 the deadline "newtimer" is 110.
void MatchMaking::SendRoomVars() {
  ClearBots();
  for (size_t seat = 1; seat < 4; ++seat) MakeBot(seat);
  waiting_ = RoomManager::Time() + WAITING_FOR_PLAYERS;
  Debug::Log("SendRoomVars waiting wird " + std::to_string(waiting_));
  nlohmann::json props = nlohmann::json::object();
  for (size_t seat = 0; seat < 4 && W; ++seat) {
    props["bot" + std::to_string(seat + 1) + "name"] = W->botnames[seat];
    props["bot" + std::to_string(seat + 1) + "avatar"] = W->botavatars[seat];
  }
  props["newtimer"] = waiting_;
  RoomManager::SetRoomProperties(props);
}

// Renews the deadline and leaves the chosen bots alone, since the one stored when the room was
// joined may be long past. Guests start their countdown when "newtimer" reaches
// OnRoomPropertiesChanged.
void MatchMaking::SendNewWaiting() {
  waiting_ = RoomManager::Time() + WAITING_FOR_PLAYERS;
  Debug::Log("SendNewWaitung Waiting wird " + std::to_string(waiting_));
  RoomManager::SetRoomProperties({{"newtimer", waiting_}});
}

// Brings a guest up to date from the room's stored properties. A missing entry or one of the wrong
// type leaves the old value standing, and avatar numbers are clamped into 1 to MAX_AVATAR before
// they are used.
void MatchMaking::ReadRoomVars() {
  const net::RoomInfo* room = RoomManager::Room();
  if (!room || !W) return;
  const nlohmann::json& props = room->props;
  for (size_t seat = 1; seat < 4; ++seat) {
    const std::string n = std::to_string(seat + 1);
    if (const auto it = props.find("bot" + n + "name"); it != props.end() && it->is_string()) W->botnames[seat] = *it;
    if (const auto it = props.find("bot" + n + "avatar"); it != props.end() && it->is_number_integer()) {
      W->botavatars[seat] = std::clamp(it->get<int32_t>(), 1, Globals::MAX_AVATAR);
    }
  }
  if (const auto it = props.find("newtimer"); it != props.end() && it->is_number()) {
    waiting_ = it->get<double>();
    Debug::Log("Setzte waiting auf: " + std::to_string(waiting_));
  }
  Debug::Log("Erhalte: " + W->botnames[0] + " ," + W->botnames[1] + " ," + W->botnames[2] + " ," + W->botnames[3]);
}

// Runs two windows in turn: Searching for 10 s, then Waiting for 3 s, then the start. With 4 s
// left of the search the slider stands at 0.6. Nothing moves while the state is -1 or no deadline
// is set.
void MatchMaking::Update() {
  if (state_ == -1 || waiting_ == 0) return;
  const double remaining = waiting_ - RoomManager::Time();
  if (state_ == State_Searching) {
    SetSlider(1 - remaining / WAITING_FOR_PLAYERS);
    if (remaining >= 0) return;
    Debug::Log("End");
    state_ = State_Waiting;
    waiting_ = RoomManager::Time() + STARTS_IN;
    SetSlider(0);
    // Only the master may hide and close the room; it does so as the bots take the free seats, so
    // that nobody joins after them.
    if (RoomManager::IsMasterClient()) RoomManager::SetRoomState(false, false);
    // All unseated places get their bot, C and D too in a game for two, where ShowPlayerPanel
    // keeps those panels hidden.
    for (size_t seat = 0; seat < 4 && W; ++seat) {
      if (belegt_[seat]) continue;
      ShowSeat(seat, W->botnames[seat], W->botavatars[seat]);
      shell::SetNodeText(invitesText[seat], shell::UiText("Matchmaking_Invite"));
      shell::SetNodeActive(invites[seat], false);
    }
    return;
  }
  SetSlider(1 - remaining / STARTS_IN);
  if (remaining >= 0) {
    char seconds[8];
    // Rounded to the nearest second: 2.4 s left shows "02", and the last half second "00".
    std::snprintf(seconds, sizeof seconds, "%02ld", std::lround(remaining));
    ShowInfo(waittxt_ + " " + seconds);
    return;
  }
  // Reset before the send, so that the next frame's Update returns early and does not send again.
  state_ = -1;
  waiting_ = 0;
  RoomManager::SendGameStarted();
}

// Growing the room needs no wait, unlike shrinking it. The toggle's switch to off is ignored.
void MatchMaking::Player4Pressed(bool on) {
  if (ignore_ || !RoomManager::Client || !on || playercount_ == 4 || !RoomManager::InRoom()) return;
  RoomManager::SetRoomProperties({{net::room::kMaxPlayersKey, 4}});
  playercount_ = 4;
  ShowPlayerPanel();
}

void MatchMaking::Player2Pressed(bool on) {
  if (ignore_ || !RoomManager::Client || !on || playercount_ == 2 || !RoomManager::InRoom()) return;
  if (RoomManager::PlayerCount() > 2 && RoomManager::IsMasterClient()) {
    const std::vector<net::RoomMember> members = RoomManager::PlayerList();
    // The two lowest actor numbers stay: of 3, 5, 7 and 9, the members 7 and 9 are kicked.
    // players_ dates from the last PrintPlayerNames, so someone who has left since is simply not
    // found.
    for (size_t i = 2; i < players_.size(); ++i) {
      const auto member = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.actor == players_[i]; });
      if (member != members.end()) RoomManager::Kick(*member);
    }
  }
  // Both ends of WaitForAllLeft lift this block again.
  if (W) W->SetTouchBlock(true);
  StartRoutine(WaitForAllLeft());
}

// Lowers the limit to 2 only once at most two members are left. Until then playercount_ stays 4,
// and if the wait runs out the room keeps its four seats.
engine::Routine MatchMaking::WaitForAllLeft() {
  Debug::Log("Im Raum sind: " + std::to_string(RoomManager::PlayerCount()));
  const double until = RoomManager::Time() + kKickWaitSeconds;
  while (RoomManager::PlayerCount() > 2 && RoomManager::Time() < until) co_await engine::nextFrame();
  if (RoomManager::PlayerCount() > 2) {
    // A kicked member that stays would hold the host here for good.
    Debug::LogWarning("Nach " + std::to_string(static_cast<int>(kKickWaitSeconds)) +
                      " s sind noch " + std::to_string(RoomManager::PlayerCount()) + " im Raum, er bleibt bei 4");
    // The player has already switched to 2, and ShowPlayerPanel sets no toggle for a master, so
    // the 4 is put back by hand, with ignore_ up to keep it from counting as a press.
    ignore_ = true;
    if (auto* toggle = On<ui::Toggle>(player4)) toggle->SetIsOn(true);
    ignore_ = false;
    ShowPlayerPanel();
    if (W) W->SetTouchBlock(false);
    co_return;
  }
  RoomManager::SetRoomProperties({{net::room::kMaxPlayersKey, 2}});
  playercount_ = 2;
  ShowPlayerPanel();
  if (W) W->SetTouchBlock(false);
}

// The seat is not used; all invite buttons lead to the same friends screen. Inviting needs a login
// and the phone's own room, and each of these has its own alert.
void MatchMaking::InvitePressed(int) {
  if (!W) return;
  const BackendLogin* backend = W->context().backend;
  if (!backend || !backend->loggedIn()) {
    Alert("BACKEND_ERROR");
    return;
  }
  if (!RoomManager::Client || !RoomManager::InRoom()) return;
  if (!InOwnRoom()) {
    Alert("BACKEND_ROOM_IN_USE");
    return;
  }
  Debug::Log(std::string("InvitePressed: ") + (isStart_ ? "True" : "False"));
  // With isStart_ false the button means cancel, so this stops the running search or countdown
  // before friends are asked.
  if (!isStart_) StartAbbruchPressed();
  if (!W->SceneExists("UI_Friends")) {
    Debug::LogWarning("Szene UI_Friends gibt es in diesem Build nicht, Einladen geht nicht");
    return;
  }
  // While this flag is up, onPressed and onInvited do nothing, so the lobby stays alive beneath
  // the friends screen.
  W->fromMatchmakingScreen = true;
  W->SetTouchBlock(true);
  W->LoadScene("UI_Friends");
}

void MatchMaking::onPressed(int code) {
  if (!W || W->fromMatchmakingScreen || leaving_) return;
  // Raised before the disconnect, so that OnDisconnected takes it as wanted and does not start
  // Leave as well; a second press is dropped too.
  leaving_ = true;
  RoomManager::Disconnect();
  Debug::Log("OnPressed in MatchMaking " + std::to_string(code));
  StartRoutine(Disco());
}

// Holds the closing animation back until the link is really down.
engine::Routine MatchMaking::Disco() {
  while (RoomManager::Connected()) co_await engine::nextFrame();
  shell::TriggerAnimation(anim, "BACK");
  MenuManager::pressed = 4;
}

void MatchMaking::Back() {
  if (!W) return;
  W->SwitchScreen("UI_MatchMaking", "UI_Hauptmenu");
  W->ShowHauptmenu();
}

void MatchMaking::onInvited() {
  if (!W || W->fromMatchmakingScreen) return;
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

// The way out after a lost link. OnDisconnected guards it with ending_, so it starts once.
void MatchMaking::Leave() {
  if (!W) return;
  W->SetTouchBlock(true);
  StartRoutine(EndScreen());
}

engine::Routine MatchMaking::EndScreen() {
  W->DeletePopups();
  if (W->IsSceneLoaded("UI_Friends")) {
    // The friends screen closes itself if its behaviour is found; otherwise the scene is unloaded
    // directly. Either way the loop below waits until it is gone.
    if (Friends* friends = engine().FindComponent<Friends>()) {
      friends->UnLoadScene();
    } else {
      W->UnloadScene("UI_Friends");
    }
    while (W->IsSceneLoaded("UI_Friends")) co_await engine::nextFrame();
  }
  // Must come before the click below, because onPressed ignores presses while the flag is up.
  W->fromMatchmakingScreen = false;
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}
