/*
 * Shows local counters and highscores per slot, and online totals on a tab of their own. Awake
 * registers the screen with the hub and asks the backend for the totals, whose answer goes to the
 * hub first; StatsOk and StatsError then show or hide the online tab. Start loads the local
 * figures, draws them and subscribes, with ignore raised so that toggles set by code do not count
 * as presses. modus holds the current tab and decides both what is printed and whether deleting is
 * allowed.
 */
#include "shell/screens/statistics/statistiken.h"

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/toggle.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/popups/popup_buttons.h"
#include "shell/prefs.h"
#include "shell/screens/statistics/stats_format.h"
#include "shell/hub/world.h"

using shell::SetNodeActive;
using shell::SetNodeText;

namespace {

std::vector<engine::NodeRef> Refs(const std::vector<engine::Node*>& nodes) {
  return {nodes.begin(), nodes.end()};
}

}  // namespace

void Statistiken::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  const std::vector<engine::Node*> toggles = params.Nodes("toggle");
  // Bounded by both sizes, so a list of the wrong length fills what it can and is reported below.
  for (size_t i = 0; i < toggle.size() && i < toggles.size(); ++i) toggle[i] = engine::NodeRef(toggles[i]);
  if (toggles.size() != toggle.size()) params.Error("toggle", "needs four tab toggles");
  stats_games = ref("stats_games");
  stats_gameswon = ref("stats_gameswon");
  stats_quintra = ref("stats_quintra");
  stats_bonus = ref("stats_bonus");
  nametxt = Refs(params.Nodes("nametxt"));
  punktetxt = Refs(params.Nodes("punktetxt"));
  prozenttxt = Refs(params.Nodes("prozenttxt"));
  online_games = ref("online_games");
  online_gameswon = ref("online_gameswon");
  stats_online_games = ref("stats_online_games");
  stats_online_gameswon = ref("stats_online_gameswon");
  paneloffline = ref("paneloffline");
  panelonline = ref("panelonline");
  butdelete = ref("butdelete");
  anim = ref("anim");
}

void Statistiken::Awake() {
  W = World::getInstance();
  instance = this;
  if (W) W->statisticsScreen = this;
  // Without a logged-in backend no request is made, and the online tab keeps the hidden state it
  // gets below.
  if (W && W->context().backend && W->context().backend->loggedIn()) {
    // The hub is asked again when the answer comes: the screen may be gone by then.
    W->context().backend->GetStatistics(
        [](const BackendStatistics& result) {
          if (World* world = World::getInstance()) world->StatsOk(result);
        },
        [](const std::string& error) {
          if (World* world = World::getInstance()) world->StatsError(error);
        });
  }
  // Hidden until StatsOk brings totals to show.
  SetNodeActive(toggle[kOnlineTab], false);
  isInvited = false;
}

void Statistiken::Start() {
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  ignore = true;
  if (W) W->hintspaused = true;
  Prefs::LoadStatistics();
  // The stored mode is turned into a slot first, because modus indexes the toggles and is compared
  // with slot numbers in SlotPressed.
  modus = shell::StatsSlotOfModus(Prefs::modus);
  PrintStats();
  PrintHighscore();
  PrintOnline();
  if (engine::Node* t = toggle[static_cast<size_t>(modus)].Get()) {
    if (auto* tab = t->Get<ui::Toggle>()) tab->SetIsOn(true);
  }
  if (MenuManager* bar = MenuManager::instance) bar->ShowStats();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Statistiken::onPressed);
  ShowOffline(true);
  invited_token_ = World::onInvited.Subscribe(this, &Statistiken::onInvited);
  // Lifted last: a press handled earlier would switch tabs and play a sound while the screen is
  // still being set up.
  ignore = false;
}

void Statistiken::OnDestroy() {
  block_.Release();
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
  // The delete alert may still be open when the screen goes, and its answer must not reach a
  // destroyed object.
  PopupAlertData::okPressed.Unsubscribe(this, &Statistiken::DeleteStatsSure);
  // The pointers are cleared only if they still name this screen; another one may have registered
  // itself in the meantime.
  if (instance == this) instance = nullptr;
  if (W && W->statisticsScreen == this) W->statisticsScreen = nullptr;
}

void Statistiken::ShowOffline(bool offline) {
  SetNodeActive(paneloffline, offline);
  SetNodeActive(panelonline, !offline);
}

void Statistiken::PrintStats() {
  // modus can also hold the online tab's number, so it goes through the slot mapping before it
  // indexes the tables.
  const auto m = static_cast<size_t>(shell::StatsSlotOfModus(modus));
  const int32_t games = Prefs::stats_games[m];
  SetNodeText(stats_games, std::to_string(games));
  SetNodeText(stats_gameswon, shell::StatShare(Prefs::stats_gameswon[m], games));
  SetNodeText(stats_quintra, shell::StatShare(Prefs::stats_quintra[m], games));
  SetNodeText(stats_bonus, shell::StatShare(Prefs::stats_bonus[m], games));
}

void Statistiken::PrintHighscore() {
  const auto m = static_cast<size_t>(shell::StatsSlotOfModus(modus));
  for (size_t i = 0; i < static_cast<size_t>(Prefs::kStatsPlaces); ++i) {
    const int32_t points = Prefs::stats_punkte[m][i];
    // The three column lists come from the scene and may be shorter than the number of stored
    // places, so each is checked on its own.
    if (i < nametxt.size()) SetNodeText(nametxt[i], Prefs::stats_name[m][i]);
    if (i < punktetxt.size()) SetNodeText(punktetxt[i], std::to_string(points));
    // The percentage is measured against the maximum points of the same slot, so equal points can
    // give different shares in different slots.
    if (i < prozenttxt.size()) SetNodeText(prozenttxt[i], shell::TopShare(points, Globals::MAXPOINTS[m]));
  }
}

void Statistiken::PrintOnline() {
  SetNodeActive(online_games, false);
  SetNodeActive(online_gameswon, false);
}

void Statistiken::SlotPressed(int slot, bool on) {
  // Changing from slot 0 to slot 1 can bring two calls: "off" for slot 0, which is dropped here,
  // and "on" for slot 1, which redraws. Pressing the slot already shown changes nothing.
  if (!on || ignore || modus == slot) return;
  ShowOffline(true);
  if (W) W->playSound(Sounds::Button);
  modus = slot;
  PrintStats();
  PrintHighscore();
  SetNodeActive(butdelete, true);
}

void Statistiken::OnlinePressed(bool on) {
  if (!on || ignore) return;
  modus = kOnlineTab;
  ShowOffline(false);
  if (W) W->playSound(Sounds::Button);
  // Deleting concerns the local figures only, so the button is hidden here and comes back in
  // SlotPressed.
  SetNodeActive(butdelete, false);
}

void Statistiken::StatsOk(const BackendStatistics& result) {
  // The answer can arrive when the nodes no longer exist; it is then ignored.
  if (!online_games.Get() || !online_gameswon.Get()) return;
  SetNodeActive(online_games, true);
  SetNodeActive(online_gameswon, true);
  SetNodeActive(toggle[kOnlineTab], true);
  const shell::OnlineTotals totals = shell::SumOnline(result);
  SetNodeText(stats_online_games, std::to_string(totals.games));
  SetNodeText(stats_online_gameswon, std::to_string(totals.won));
  Debug::Log("Online-Statistik: " + std::to_string(totals.games) + " Spiele, " + std::to_string(totals.won) + " gewonnen");
}

void Statistiken::StatsError(const std::string& error) {
  if (!toggle[kOnlineTab].Get()) return;
  SetNodeActive(toggle[kOnlineTab], false);
  if (!error.empty()) Debug::Log("Online-Statistik nicht geladen: " + error);
}

void Statistiken::onPressed(int) {
  shell::TriggerAnimation(anim, "BACK");
}

void Statistiken::Back() {
  if (!W) return;
  W->fromStatScreen = false;
  // The result screen takes precedence over an invitation. The profile is the destination when
  // neither applies.
  if (W->fromResultScreen) {
    W->SwitchScreen("UI_Statistic", "UI_Game_Result");
  } else if (isInvited) {
    W->SwitchScreen("UI_Statistic", "UI_Hauptmenu");
    W->ShowHauptmenu();
  } else {
    W->SwitchScreen("UI_Statistic", "UI_Profil");
  }
}

void Statistiken::onInvited() {
  if (!W) return;
  // A player who came from a game result stays here: the pending join is cleared and isInvited
  // remains false.
  if (W->fromResultScreen) {
    if (BackendLogin* backend = W->context().backend) backend->soll_joinen.clear();
    return;
  }
  // Set before the bar is clicked, because Back reads it to choose the main menu instead of the
  // profile.
  isInvited = true;
  W->DeletePopups();
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

void Statistiken::HighscorePressed() {
  if (!W) return;
  W->fromStatScreen = true;
  W->SwitchScreen("UI_Statistic", "UI_Highscore");
}

void Statistiken::DeleteStats() {
  if (!W) return;
  PopupAlertData::okPressed.Subscribe(this, &Statistiken::DeleteStatsSure);
  W->makeAlert(0, "ALERT_WARNING", "ALERT_DELETESTATS", true, PopupAlertData::OK_CANCEL_BUTTON);
}

void Statistiken::DeleteStatsSure(int answer) {
  // Each alert gives one answer, so the subscription ends first, whether the answer confirms or
  // cancels.
  PopupAlertData::okPressed.Unsubscribe(this, &Statistiken::DeleteStatsSure);
  // Answer 0 deletes nothing. The tab is tested again here because it may have changed since the
  // alert was opened.
  if (answer == 0 || modus == kOnlineTab || !W || !W->context().store) return;
  engine::SettingsStore& store = *W->context().store;
  // Every slot is reset, not just the one on display.
  for (int32_t slot = 0; slot < Prefs::kStatsSlots; ++slot) {
    for (std::string_view counter : {"games", "gameswon", "quintra", "bonus"}) {
      store.SetInt(Prefs::StatsCounterKey(counter, slot), 0);
    }
    for (int32_t place = 0; place < Prefs::kStatsPlaces; ++place) {
      store.SetString(Prefs::StatsNameKey(slot, place), "Velora Games");
      // The default list falls by ten points per place: place 0 gets 200, place 1 gets 190.
      store.SetInt(Prefs::StatsPunkteKey(slot, place), 200 - 10 * place);
    }
  }
  store.Save();
  // The reset went to the store only; reloading brings the Prefs arrays into line before the two
  // prints read them.
  Prefs::LoadStatistics();
  PrintStats();
  PrintHighscore();
}

void Statistiken::SetTouchBlock(int n) { block_.FromAnimation(n); }
