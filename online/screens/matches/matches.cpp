/*
 * Lists the stored matches with four seats a row and opens the friend detail for a tapped player.
 * PrintMatches filters BackendManager::matchData into the adapter, whose list calls FillRow for
 * the rows it shows. A tap leaves the player in World, drops this screen's subscriptions and loads
 * the detail, which later reaches back through instance to call SetActions or UnloadScene.
 */
#include "online/screens/matches/matches.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "online/account/backend_manager.h"
#include "online/screens/screen_nodes.h"
#include "online/screens/screen_alerts.h"
#include "platform/engine/params.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/debug.h"
#include "shell/hub/world.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"

namespace wire = net::wire;

namespace {

constexpr std::string_view kMatchesScene = "UI_Matches";

// Points into the MatchData it was made from, so it must not outlive that record.
struct SeatView {
  const std::string* name;
  const std::string* id;
  int32_t avatar;
  int32_t points;
};

std::array<SeatView, 4> Seats(const online::MatchData& r) {
  return {SeatView{&r.player1name, &r.p1ID, r.player1avatar, r.player1points},
          SeatView{&r.player2name, &r.p2ID, r.player2avatar, r.player2points},
          SeatView{&r.player3name, &r.p3ID, r.player3avatar, r.player3points},
          SeatView{&r.player4name, &r.p4ID, r.player4avatar, r.player4points}};
}

// The seat number goes to the end of the whole path: seat 1 with "Player_Icon/Winner" gives
// "Player_RowB/PlayerB/Player_Icon/Winner2".
std::string SeatPath(int seat, std::string_view leaf) {
  const char letter = static_cast<char>('A' + seat);
  return std::string("Player_Row") + letter + "/Player" + letter + "/" + std::string(leaf) + std::to_string(seat + 1);
}

std::string PanelPath(int seat) {
  const char letter = static_cast<char>('A' + seat);
  return std::string("Player_Row") + letter + "/Player" + letter;
}

// "dd.MM.yyyy, HH:mm:ss" of a stored date; the text as stored when it does not read.
std::string ShownDate(const std::string& datum) {
  const std::optional<std::time_t> when = online::ParseDatum(datum);
  if (!when) {
    Debug::Log("Exception: Datum nicht lesbar: " + datum);
    return datum;
  }
  std::tm local{};
  localtime_r(&*when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y, %H:%M:%S", &local);
  return text;
}

}  // namespace

void Matches::Configure(engine::Params& params) {
  anim = engine::NodeRef(params.NodeAt("anim"));
  matchesPanelContent = engine::NodeRef(params.NodeAt("matchesPanelContent"));
  noGamesPanel = engine::NodeRef(params.NodeAt("noGamesPanel"));
}

void Matches::Awake() {
  W = World::getInstance();
  if (W) W->hintspaused = true;
  isInvited = false;
  if (MenuManager* bar = MenuManager::instance) bar->ShowFriends();
  SetActions(true);
  instance = this;
  // No pressed handler is passed, because a row has four buttons; FillRow wires them itself.
  matchesAdapter.Attach(matchesPanelContent.Get(), [this](engine::Node& row, const online::MatchData& r) { FillRow(row, r); });
}

void Matches::Start() {
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  PrintMatches();
}

void Matches::OnDestroy() {
  block_.Release();
  SetActions(false);
  // Another instance may have taken the pointer by now, and then it has to stay.
  if (instance == this) instance = nullptr;
}

// Unsubscribes first, so repeated calls with true leave one subscription. While the detail is open
// the screen is switched off, so a menu press closes the detail alone.
void Matches::SetActions(bool on) {
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
  pressed_token_ = invited_token_ = 0;
  if (!on) return;
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Matches::onPressed);
  invited_token_ = World::onInvited.Subscribe(this, &Matches::onInvited);
}

void Matches::UnloadScene() {
  if (W) W->UnloadScene(kMatchesScene);
}

void Matches::PrintMatches() {
  std::vector<online::MatchData> shown;
  // A match whose me is -1 has no seat for the player and is left out; the empty notice goes by
  // what remains.
  std::copy_if(BackendManager::matchData.begin(), BackendManager::matchData.end(), std::back_inserter(shown),
               [](const online::MatchData& r) { return r.me != -1; });
  shell::SetNodeActive(noGamesPanel, shown.empty());
  matchesAdapter.Clear();
  matchesAdapter.AddItemsAt(0, shown);
}

void Matches::FillRow(engine::Node& row, const online::MatchData& r) {
  const std::array<SeatView, 4> seats = Seats(r);
  for (int k = 0; k < 4; ++k) {
    engine::Node* b = row.FindChild(SeatPath(k, "Button"));
    auto* button = b ? b->Get<ui::Button>() : nullptr;
    if (!button) continue;
    // A recycled row is filled many times but wired once. The lambda keeps the row and the seat,
    // not the record, so OnButtonPressed can look up the match the row shows at that moment.
    if (!button->clicked.HasSubscribers()) {
      button->clicked.Subscribe([this, ref = engine::NodeRef(&row), k] {
        if (engine::Node* n = ref.Get()) OnButtonPressed(*n, k);
      });
    }
    // The player's own seat and seats without an id, which are shown as bots, cannot be tapped.
    button->SetInteractable(r.me != -1 && k != r.me && !seats[static_cast<size_t>(k)].id->empty());
  }
  if (r.me == -1) return;
  online::SetRowText(row, "Date_Row/Date", ShownDate(r.datum));
  for (int k = 0; k < 4; ++k) {
    const SeatView& seat = seats[static_cast<size_t>(k)];
    engine::Node* winner = row.FindChild(SeatPath(k, "Player_Icon/Winner"));
    // Rows are reused, so the mark of the previous match has to go first.
    if (winner) winner->SetActive(false);
    // The first two seats are shown in any case; an avatar of -1 hides the third or fourth.
    const bool shown = k < 2 || seat.avatar != -1;
    if (engine::Node* panel = row.FindChild(PanelPath(k))) panel->SetActive(shown);
    if (!shown) continue;
    online::SetRowAvatar(row, SeatPath(k, "Player_Icon/ImageMask/Image"), "", seat.avatar);
    online::SetRowText(row, SeatPath(k, "Player_Name"), seat.id->empty() ? shell::UiText("BACKEND_BOT") : *seat.name);
    std::string score;
    // An aborted match labels just the player's own seat, blanks the other scores and marks no
    // winner. Otherwise 2 points or more light the winner mark, 1 does not.
    if (r.abort) {
      if (k == r.me) score = shell::UiText("Matches_Abbruch");
    } else {
      score = std::to_string(seat.points);
      if (winner && seat.points > 1) winner->SetActive(true);
    }
    online::SetRowText(row, SeatPath(k, "Player_Score"), score);
  }
}

void Matches::OnButtonPressed(engine::Node& row, int seat) {
  if (!W) return;
  const online::ListRow* holder = row.Get<online::ListRow>();
  if (!holder || holder->index < 0 || holder->index >= static_cast<int>(matchesAdapter.Data.size())) return;
  const online::MatchData& r = matchesAdapter.Data[static_cast<size_t>(holder->index)];
  const SeatView view = Seats(r)[static_cast<size_t>(seat)];
  W->fromMatchesScreen = true;
  SetActions(false);
  wire::FriendEntry shown;
  engine::Node* name = row.FindChild(SeatPath(seat, "Player_Name"));
  const auto* text = name ? name->Get<ui::Text>() : nullptr;
  shown.displayName = text ? text->text() : *view.name;
  shown.backendId = *view.id;
  char avatar[16];
  // At least two digits: avatar 7 becomes "07.png", the name the detail hands to GetAvatarTexture.
  std::snprintf(avatar, sizeof avatar, "%02d.png", view.avatar);
  shown.profile.avatarUrl = avatar;
  shown.profile.displayName = shown.displayName;
  // The detail copies aktFriend in its Awake, so this must be set before the scene is loaded.
  W->aktFriend = std::make_shared<const wire::FriendEntry>(shown);
  online::TouchBlock(true);
  W->LoadScene("UI_FriendsInfo");
}

void Matches::onPressed(int) { shell::TriggerAnimation(anim, "BACK"); }

void Matches::back() {
  if (!W) return;
  if (W->fromResultScreen) {
    W->SwitchScreen(kMatchesScene, "UI_Game_Result");
  } else if (isInvited) {
    W->SwitchScreen(kMatchesScene, "UI_Hauptmenu");
    W->ShowHauptmenu();
  } else {
    W->SwitchScreen(kMatchesScene, "UI_Profil");
  }
}

void Matches::onInvited() {
  if (!W) return;
  // After a result the waiting invitation is dropped and the list stays; otherwise isInvited sends
  // back() to the main menu.
  if (W->fromResultScreen) {
    if (BackendLogin* backend = W->context().backend) backend->soll_joinen.clear();
    return;
  }
  isInvited = true;
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

void Matches::SetTouchBlock(int n) { block_.FromAnimation(n); }
