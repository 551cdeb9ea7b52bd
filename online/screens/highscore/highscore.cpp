/*
 * Loads one leaderboard at a time and slides its rows in. The toggles set tab or around and call
 * LoadData; the answer arrives in OnBackendReady, which empties the current tab's adapter and
 * starts ShowRanking. That routine copies BackendManager::leaderboard into the adapter, whose list
 * fills rows through FillRow, and then animates the active rows. Leaving is split: onPressed
 * starts the BACK animation, and back() picks the screen to return to.
 */
#include "online/screens/highscore/highscore.h"

#include <algorithm>

#include "online/account/backend_manager.h"
#include "online/screens/screen_nodes.h"
#include "online/screens/screen_alerts.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/text.h"
#include "shell/hub/world.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"

namespace wire = net::wire;

namespace {

constexpr std::string_view kHighscoreScene = "UI_Highscore";
// Indexed by tab, in the same order as panels, contents and adapters.
constexpr std::array<std::string_view, 3> kStatistics = {"PointsWeekly", "PointsMonthly", "wins"};
// The two ranking colours of the rows: the player's own and everybody else's.
constexpr gfx::Color kColorRankingPlayer{217, 84, 26, 255};
constexpr gfx::Color kColorRankingNotPlayer{29, 59, 87, 255};

}  // namespace

void Highscore::Configure(engine::Params& params) {
  anim = engine::NodeRef(params.NodeAt("anim"));
  shell::NodesAt(params, "panels", panels);
  shell::NodesAt(params, "contents", contents);
}

void Highscore::Awake() {
  W = World::getInstance();
  if (W) W->hintspaused = true;
  tab = 0;
  if (MenuManager* bar = MenuManager::instance) bar->ShowFriends();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Highscore::onPressed);
  ready_token_ = BackendManager::onBackendReady.Subscribe(this, &Highscore::OnBackendReady);
  invited_token_ = World::onInvited.Subscribe(this, &Highscore::onInvited);
  isInvited = false;
  for (size_t i = 0; i < adapters.size(); ++i) {
    HighscoreAdapter& adapter = adapters[i];
    // The reference is to a member of this screen, and myRank is read at each fill, so a row
    // follows the mode of the last load.
    adapter.Attach(contents[i].Get(),
                   [this, &adapter](engine::Node& row, const wire::LeaderboardEntry& e) { FillRow(row, e, adapter.myRank); });
  }
}

void Highscore::Start() {
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  WeekPressed(true);
}

void Highscore::OnDestroy() {
  block_.Release();
  slides_.Kill();
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  BackendManager::onBackendReady.Unsubscribe(ready_token_);
  World::onInvited.Unsubscribe(invited_token_);
}

void Highscore::WeekPressed(bool on) { TabPressed(0, on); }
void Highscore::MonthPressed(bool on) { TabPressed(1, on); }
void Highscore::AlltimePressed(bool on) { TabPressed(2, on); }

void Highscore::TabPressed(int which, bool on) {
  // A toggle that goes off reports here too; ignoring it leaves one load per switch.
  if (!on) return;
  CompleteSlides();
  tab = which;
  for (size_t i = 0; i < panels.size(); ++i) online::ShowGroup(panels[i], static_cast<int>(i) == which);
  LoadData();
}

void Highscore::MyRankPressed(bool pressed) {
  around = pressed;
  CompleteSlides();
  LoadData();
}

// Finishes a running slide instead of dropping it. ShowRanking takes a row's current position as
// its home, so a reused row stopped halfway would keep a wrong place.
void Highscore::CompleteSlides() {
  if (slides_.IsActive()) slides_.Kill(true);
}

// The request names the tab's statistic, but OnBackendReady files the answer under the tab that is
// current then.
void Highscore::LoadData() {
  BackendManager* manager = BackendManager::Instance();
  if (!manager) return;
  online::TouchBlock(true);
  const std::string statistic(kStatistics[static_cast<size_t>(tab)]);
  if (around) {
    manager->LoadLeaderboardAround(wire::LeaderboardAroundRequest{statistic, MAX_AROUND});
  } else {
    manager->LoadLeaderboard(wire::LeaderboardTopRequest{statistic, 0, MAX_TOTAL});
  }
}

void Highscore::OnBackendReady(int code, const net::BackendError*) {
  if (code != BackendManager::LEADERBOARD_LOADED) return;
  online::TouchBlock(false);
  HighscoreAdapter& adapter = adapters[static_cast<size_t>(tab)];
  adapter.Clear();
  // Set before the rows are filled, since FillRow leaves the rank blank in this mode.
  adapter.myRank = around;
  StartRoutine(ShowRanking());
}

engine::Routine Highscore::ShowRanking() {
  co_await engine::endOfFrame();
  co_await engine::endOfFrame();
  HighscoreAdapter& adapter = adapters[static_cast<size_t>(tab)];
  const std::string own = BackendManager::Instance() ? BackendManager::Instance()->displayname() : std::string();
  int target = -1;
  std::vector<wire::LeaderboardEntry> entries;
  for (size_t j = 0; j < BackendManager::leaderboard.size(); ++j) {
    const wire::LeaderboardEntry& e = BackendManager::leaderboard[j];
    entries.push_back(e);
    const std::string name = e.profile.displayName.empty() ? "n/a" : e.profile.displayName;
    // Leaves four rows above the player's own: index 7 scrolls to 3, while index 2 gives -2 and no
    // scroll happens. Without a backend own is empty and matches nothing, as empty names became
    // "n/a".
    if (around && name == own) target = static_cast<int>(j) - 4;
  }
  adapter.AddItemsAt(0, entries);
  if (target >= 0) {
    if (ui::ScrollList* list = adapter.list()) {
      list->ScrollToIndex(target);
      list->Layout();
    }
  }
  std::vector<engine::Node*> rows;
  if (engine::Node* content = adapter.content()) {
    for (const auto& child : content->children()) {
      if (child->active_self()) rows.push_back(child.get());
    }
  }
  // Child order in a recycling list need not be the order on screen, so the rows are sorted by
  // their lower edge.
  std::sort(rows.begin(), rows.end(), [](engine::Node* a, engine::Node* b) { return a->rect().offset_min.y < b->rect().offset_min.y; });
  slides_ = engine().tweens().NewSequence();
  for (size_t b = 1; b <= rows.size(); ++b) {
    engine::Node& row = *rows[b - 1];
    const glm::vec3 home = row.transform().position;
    // Odd rows start on the left and even ones on the right, further out and slower as b grows: b
    // = 1 starts at -400 and takes about 0.48, b = 2 starts at 1420 and takes about 0.57. Home
    // must be read before the row is moved out.
    const float start = b % 2 == 1 ? -400.0f - 20.0f * static_cast<float>(b - 1) : 1400.0f + 20.0f * static_cast<float>(b - 1);
    row.transform().position = {start, home.y, home.z};
    const float duration = static_cast<float>(b) / 12.0f + 0.4f;
    slides_.Join(engine().tweens().LocalMoveTo(row, home, duration).SetEase(engine::Ease::OutSine));
  }
}

void Highscore::FillRow(engine::Node& row, const wire::LeaderboardEntry& e, bool myRank) {
  // Positions count from 0, so position 0 shows rank 1.
  online::SetRowText(row, "Player_Rank", myRank ? std::string() : std::to_string(e.position + 1));
  const std::string own = BackendManager::Instance() ? BackendManager::Instance()->displayname() : std::string();
  const std::string name = e.displayName.empty() ? "..." : e.displayName;
  online::SetRowText(row, "Player_Name", name);
  if (engine::Node* n = row.FindChild("Player_Name")) {
    if (auto* text = n->Get<ui::Text>()) text->SetColor(name == own ? kColorRankingPlayer : kColorRankingNotPlayer);
  }
  online::SetRowAvatar(row, "Player_Icon/ImageMask/Image", e.profile.avatarUrl, 4);
  online::SetRowText(row, "Player_Score", std::to_string(e.value));
  online::SetRowButton(row, "Button", false);
}

void Highscore::onPressed(int) { shell::TriggerAnimation(anim, "BACK"); }

void Highscore::back() {
  if (!W) return;
  // The result screen comes before the statistics, and both before an invitation.
  if (W->fromResultScreen) {
    W->SwitchScreen(kHighscoreScene, "UI_Game_Result");
  } else if (W->fromStatScreen) {
    W->fromStatScreen = false;
    W->SwitchScreen(kHighscoreScene, "UI_Statistic");
  } else if (isInvited) {
    W->SwitchScreen(kHighscoreScene, "UI_Hauptmenu");
    W->ShowHauptmenu();
  } else {
    W->SwitchScreen(kHighscoreScene, "UI_Profil");
  }
}

void Highscore::onInvited() {
  if (!W) return;
  // Coming from a result or the statistics, the waiting invitation is dropped and the screen
  // stays. Otherwise isInvited makes back() lead to the main menu.
  if (W->fromResultScreen || W->fromStatScreen) {
    if (BackendLogin* backend = W->context().backend) backend->soll_joinen.clear();
    return;
  }
  isInvited = true;
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

void Highscore::SetTouchBlock(int n) { block_.FromAnimation(n); }
