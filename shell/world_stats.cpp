// The hub's analytics of matches, the offline statistics, the backend statistics
// callbacks and the sibling game's teaser.
#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "play/state/game_data.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/hauptmenu.h"
#include "shell/prefs.h"
#include "shell/top_table.h"
#include "shell/world.h"

namespace {

// An unknown kind gives an empty name, which TrackStartEndGame takes as the sign to leave that
// seat out.
std::string SeatKindName(int32_t kind) {
  switch (kind) {
    case Globals::GEGNER_AUS: return "OFF";
    case Globals::GEGNER_CPU: return "CPU";
    case Globals::GEGNER_MENSCH: return "HUMAN";
    default: return "";
  }
}

// Online matches share this one statistics slot, while an offline match uses Prefs::modus as its
// slot.
constexpr int32_t kOnlineSlot = 1;
constexpr int32_t kScore300 = 300;
constexpr int32_t kWinsForThree = 3;

}  // namespace

// Appends to the caller's list and keeps what is already in it; the values go out as decimal text.
void World::TrackSettings(services::EventParams& params) const {
  params.emplace_back("Settings_Autoroll", std::to_string(Prefs::autoRoll));
  params.emplace_back("Settings_ShowBestMove", std::to_string(Prefs::showBestmove));
  params.emplace_back("Settings_ShowPoints", std::to_string(Prefs::helpLevel));
  params.emplace_back("Settings_Sounds", std::to_string(Prefs::sound));
  params.emplace_back("Settings_Vibrations", std::to_string(Prefs::vibrationen));
  params.emplace_back("Settings_AnimSpeed", std::to_string(Prefs::animSpeed));
  params.emplace_back("Settings_Theme", std::to_string(Prefs::theme));
}

// Builds one parameter list for both ends of a match. Game type, level and seat kinds are added
// only offline, and "Won" only at the end.
void World::TrackStartEndGame(bool start, bool online, Sim::EndState endState) {
  services::EventParams params;
  params.emplace_back("Mode", online ? "Online" : "Offline");
  const int32_t opponents = online ? Globals::playerCount : Prefs::CountOpponents();
  TrackSettings(params);
  params.emplace_back("Settings_Opponents", std::to_string(opponents));
  if (!online) {
    params.emplace_back("Settings_GameType", std::to_string(Prefs::modus));
    params.emplace_back("Settings_GameLevel", std::to_string(Prefs::kiSkill));
    for (int32_t seat = 0; seat < Prefs::kSeats; ++seat) {
      const std::string kind = SeatKindName(Prefs::gegnerart[static_cast<size_t>(seat)]);
      // The seat number stays in the key, so skipped seats leave gaps: with seat 1 unknown, the
      // keys run Settings_Opponent0, Settings_Opponent2.
      if (!kind.empty()) params.emplace_back("Settings_Opponent" + std::to_string(seat), kind);
    }
  }
  // An end state other than Win is sent as "0".
  if (!start) params.emplace_back("Won", endState == Sim::EndState::Win ? "1" : "0");
  AddEvent(start ? "EventGamestarted" : "EventGameended", std::move(params), true);
}

// Wins are counted in the settings store, separately for online and offline play; the other
// milestones send a single event and keep no count.
void World::TrackNewEvent(int32_t milestone) {
  // The event's name is also the key of its only parameter.
  const auto single = [this](const std::string& name) {
    AddEvent(name, services::EventParams{{name, "1"}}, true);
  };
  switch (milestone) {
    case Globals::EVENT_WON: {
      const std::string key = multiplayer ? "event_games_won_on" : "event_games_won_off";
      // Without a store the count stays 1, so only the first event goes out. With 2 stored it
      // becomes 3 and both events are sent, as they are for each later win.
      int32_t won = 1;
      if (engine::SettingsStore* store = context_->store) {
        won = store->GetInt(key, 0) + 1;
        store->SetInt(key, won);
        store->Save();
      }
      const std::string one = multiplayer ? "win_1_online_game" : "win_1_offline_game";
      services::EventParams params{{one, "1"}};
      // Passed without a move because the three-win event below extends the same list.
      AddEvent(one, params, true);
      if (won >= kWinsForThree) {
        // The same table as the first event, "backendid" included.
        if (std::none_of(params.begin(), params.end(), [](const auto& p) { return p.first == "backendid"; })) {
          // Added only if the key is absent, so the list can't carry it twice.
          params.emplace_back("backendid", context_->backend ? context_->backend->backendId() : "");
        }
        const std::string three = multiplayer ? "win_3_online_games" : "win_3_offline_games";
        params.emplace_back(three, "1");
        AddEvent(three, std::move(params), true);
      }
      break;
    }
    case Globals::EVENT_SCORE_300: single("score_300_in_one_game"); break;
    case Globals::EVENT_QUINTRA_WITH_1: single("score_a_Quintra_with_1s"); break;
    default: break;
  }
}

// Works through a finished match: events first, then the offline counters, then the top table of
// slot m. The events don't depend on the store being there, but everything after them does.
void World::StatWork(Sim::EndState endState) {
  const int32_t m = multiplayer ? kOnlineSlot : Prefs::modus;
  // A match with a player count of 1, or a mode without a statistics slot, leaves neither events
  // nor statistics. The range check also keeps m valid for the keys built below.
  if (Globals::playerCount == 1 || m < 0 || m >= Prefs::kStatsSlots) return;
  if (endState == Sim::EndState::Win) TrackNewEvent(Globals::EVENT_WON);
  const Player* me = GameData::GetMe();
  // Seat 0 stands in when there is no local player, so the score lookups still have a seat to
  // read.
  const int32_t seat = me ? me->id : 0;
  const int32_t total = GameData::GetScoreForPlayer(seat);
  if (total >= kScore300) TrackNewEvent(Globals::EVENT_SCORE_300);
  engine::SettingsStore* store = context_->store;
  if (!store) return;
  if (!multiplayer) {
    // Reads, raises and writes back one counter of slot m; a counter not yet stored starts at 0.
    // The change is saved by the single Save at the end.
    const auto add = [&](std::string_view counter, int32_t by) {
      const std::string key = Prefs::StatsCounterKey(counter, m);
      store->SetInt(key, store->GetInt(key, 0) + by);
    };
    add("games", 1);
    // This counter goes by AmIWinner, whereas the win event above went by endState.
    if (GameData::AmIWinner()) add("gameswon", 1);
    add("quintra", me ? me->quintras_done : 0);
    const Category* bonus = GameData::GetCategoryByType(Sim::CategoryType::Bonus);
    // GetScore reads a struck row as 0, so a bonus counts only when it was granted.
    if (bonus && bonus->GetScore(seat) > 0) add("bonus", 1);
  }
  shell::TopTable table;
  for (int32_t p = 0; p < shell::kTopPlaces; ++p) {
    // Places that were never stored take their default entry, so even the first score competes
    // against a full table.
    const shell::TopPlace fallback = shell::DefaultTopPlace(p);
    table[static_cast<size_t>(p)] = {store->GetString(Prefs::StatsNameKey(m, p), fallback.name),
                                     store->GetInt(Prefs::StatsPunkteKey(m, p), fallback.points)};
  }
  const std::string name = me ? me->playername : std::string();
  // Without a place the table isn't written back.
  if (const auto place = shell::EnterTopScore(table, name, total)) {
    // Writes from the new entry down to the last place: an entry at place 2 leaves the stored
    // places 0 and 1 untouched.
    for (int32_t p = *place; p < shell::kTopPlaces; ++p) {
      store->SetString(Prefs::StatsNameKey(m, p), table[static_cast<size_t>(p)].name);
      store->SetInt(Prefs::StatsPunkteKey(m, p), table[static_cast<size_t>(p)].points);
    }
  }
  store->Save();
}

// The busy state is cleared first and regardless of the screen; if the statistics screen is gone,
// the result is dropped.
void World::StatsOk(const BackendStatistics& result) {
  if (context_->backend) context_->backend->ClearBusy();
  if (statisticsScreen) statisticsScreen->ShowStatistics(result);
}

// Ends the busy state just as a success does, so a failed request can't leave it set.
void World::StatsError(const std::string& error) {
  if (context_->backend) context_->backend->ClearBusy();
  if (statisticsScreen) statisticsScreen->ShowStatisticsError(error);
}

// Each close raises a stored counter. The menu is told that loading has ended even if the teaser
// node or the store is absent.
void World::TeaserClosePressed() {
  if (engine::Node* teaser = teaser_.Get()) teaser->SetActive(false);
  if (engine::SettingsStore* store = context_->store) {
    store->SetInt("QuintraSprintelTeaser", store->GetInt("QuintraSprintelTeaser", 0) + 1);
    store->Save();
  }
  if (hmenu) hmenu->LoadingEnded();
}

// Hides the teaser like a close, but stores a download flag instead of raising the close counter.
void World::TeaserDownloadPressed() {
  Debug::Log("Download");
  AddEvent("QS_Teaser_Pressed", services::EventParams{{"teaser", "1"}}, false);
  if (engine::Node* teaser = teaser_.Get()) teaser->SetActive(false);
  std::string address(kTeaserStoreDefault);
  if (engine::SettingsStore* store = context_->store) {
    store->SetInt("QuintraSprintel_Downloaded", 1);
    // A stored address takes precedence over the built-in default, which also serves when there is
    // no store.
    address = store->GetString(kTeaserStoreKey, kTeaserStoreDefault);
    // Saved before the address is opened, so the flag is already stored if another application
    // comes to the front.
    store->Save();
  }
  if (context_->services.address_opener) context_->services.address_opener->Open(address);
  if (hmenu) hmenu->LoadingEnded();
}
