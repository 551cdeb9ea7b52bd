/*
 * Turns a finished match, a special event or a profile action into achievement reports and
 * attribution events. gameEnd gathers the facts with CurrentMatch and passes them to GameEnd,
 * which decides what advances. Single achievements go through Unlock and graded ones through
 * RunLadder, and both end in the base class's UnlockAchievement, which sends or queues them. The
 * one value kept here between matches is the win streak in the settings store.
 */
#include "engagement/achievements/achievements_quintra_manager.h"

#include <span>
#include <string>

#include "engagement/achievements/achievement_constants.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/hub/world.h"
#include "shell/prefs.h"

namespace {

using K = AchievementConstants;
// Settings key of the win streak. Its spelling is part of the saved data, so changing it would
// lose the streaks already stored.
constexpr std::string_view kWonRow = "achievment_wonrow";

using Rung = AchievementsQuintraManager::Rung;

// The rungs of a ladder advance together: after ten calls of RunLadder the silver rung of 10 and
// the gold rung of 50 have each had ten steps. The totals only feed the logged amount; the
// platform is sent the step alone.
constexpr Rung kApprentice[] = {{K::achievement_apprentice_of_quintra_bronze, 5},
                                {K::achievement_apprentice_of_quintra_silver, 10},
                                {K::achievement_apprentice_of_quintra_gold, 50},
                                {K::achievement_apprentice_of_quintra_platinum, 100},
                                {K::achievement_apprentice_of_quintra_diamond, 250}};
constexpr Rung kStraight[] = {{K::achievement_straight_roller, 100},
                              {K::achievement_straight_roller_gold, 250},
                              {K::achievement_straight_roller_platinum, 500},
                              {K::achievement_straight_roller_diamond, 1000}};
// Stepped once per match in which the quintra row was scored, however many quintras were rolled.
constexpr Rung kCount[] = {{K::achievement_100_quintras, 100},
                           {K::achievement_250_quintras, 250},
                           {K::achievement_500_quintras, 500},
                           {K::achievement_1000_quintras, 1000}};
constexpr Rung kLegend[] = {{K::achievement_quintra_legend, 10},          {K::achievement_quintra_legend_bronze, 25},
                            {K::achievement_quintra_legend_silver, 50},   {K::achievement_quintra_legend_gold, 100},
                            {K::achievement_quintra_legend_platinum, 250}, {K::achievement_quintra_legend_diamond, 500}};
// This ladder and the next two have the same totals; GameEnd picks one of them by the computer
// level of a won local match.
constexpr Rung kMaster[] = {{K::achievement_master_of_quintra, 5},          {K::achievement_master_of_quintra_bronze, 10},
                            {K::achievement_master_of_quintra_silver, 25},  {K::achievement_master_of_quintra_gold, 50},
                            {K::achievement_master_of_quintra_platinum, 100}, {K::achievement_master_of_quintra_diamond, 250}};
constexpr Rung kGraduate[] = {{K::achievement_graduate_of_quintra, 5},          {K::achievement_graduate_of_quintra_bronze, 10},
                              {K::achievement_graduate_of_quintra_silver, 25},  {K::achievement_graduate_of_quintra_gold, 50},
                              {K::achievement_graduate_of_quintra_platinum, 100}, {K::achievement_graduate_of_quintra_diamond, 250}};
constexpr Rung kFellow[] = {{K::achievement_fellow_of_quintra, 5},          {K::achievement_fellow_of_quintra_bronze, 10},
                            {K::achievement_fellow_of_quintra_silver, 25},  {K::achievement_fellow_of_quintra_gold, 50},
                            {K::achievement_fellow_of_quintra_platinum, 100}, {K::achievement_fellow_of_quintra_diamond, 250}};
constexpr Rung kMultiplayer[] = {{K::achievement_multiplayer_roller_bronze, 5},
                                 {K::achievement_multiplayer_roller_silver, 10},
                                 {K::achievement_multiplayer_roller_gold, 25},
                                 {K::achievement_multiplayer_roller_platinum, 100},
                                 {K::achievement_multiplayer_roller_diamond, 500}};

// A win streak (the stored count before this win) that unlocks something.
struct Streak {
  // Compared with the count as it stood before the current win is added, so 1 means the second win
  // in a row and 9 the tenth.
  int32_t before;
  std::string_view key;
  std::string_view event;
};
constexpr Streak kStreaks[] = {{1, K::achievement_double_winner, "achieve_double_winner"},
                               {2, K::achievement_triple_winner, "achieve_triple_winner"},
                               {4, K::achievement_master_winner, "achieve_master_winner"},
                               {9, K::achievement_grand_master_winner, "achieve_grand_master_winner"}};

}  // namespace

// The reporter is claimed as an AchievementsScript, so it is looked up by that type and cast down.
// The result is null without an engine or when the single reporter is not this class.
AchievementsQuintraManager* AchievementsQuintraManager::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? dynamic_cast<AchievementsQuintraManager*>(e->FindSingle<AchievementsScript>()) : nullptr;
}

void AchievementsQuintraManager::Created() {
  CreateReporter();
  // A copy that lost the claim stops here, before it takes up the world.
  if (!claimed()) return;
  W = World::getInstance();
}

// The 0 percent passed here does not matter: UnlockAchievement raises the amount of a plain unlock
// to 100.
void AchievementsQuintraManager::Unlock(std::string_view key) { UnlockAchievement(key, false, 0.0f, 1, ""); }

void AchievementsQuintraManager::Step(std::string_view key, int32_t total) {
  // One step of a rung of 5 gives the amount 0.2, which is only logged; the step count of 1 is
  // what gets sent or queued.
  UnlockAchievement(key, true, 1.0f / static_cast<float>(total), 1, "");
}

// The event goes out whether the achievement was sent, queued or already unlocked, since
// UnlockAchievement returns no result to test.
void AchievementsQuintraManager::trackAchievement(std::string_view name) {
  if (Globals::IS_AMAZON_VERSION) return;
  if (services::Attribution* attribution = engine().Service<ShellContext>().services.attribution)
    attribution->TrackEvent(name, {{"value", "1"}});
}

void AchievementsQuintraManager::Apprentice() {
  Unlock(K::achievement_apprentice_of_quintra);
  RunLadder(kApprentice, "achieve_apprentice_of_quintra");
}

// Sends one event for the whole ladder, not one per rung.
void AchievementsQuintraManager::RunLadder(std::span<const Rung> rungs, std::string_view event) {
  for (const Rung& rung : rungs) Step(rung.key, rung.total);
  trackAchievement(event);
}

AchievementsQuintraManager::MatchFacts AchievementsQuintraManager::CurrentMatch() {
  MatchFacts facts;
  const int32_t me = GameData::GetMeNr();
  // Without a local player the count stays 0, so no quintra achievement can follow from it.
  if (const Player* own = GameData::GetMe()) facts.quintras = own->quintras_done;
  facts.smallStreet = GameData::CategoryDone(Sim::CategoryType::Small_Street, me);
  facts.quintraRow = GameData::CategoryDone(Sim::CategoryType::Quintra, me);
  facts.won = GameData::AmIWinner();
  facts.playerCount = Globals::playerCount;
  const World* w = World::getInstance();
  // Without a world the match counts as local.
  facts.online = w && w->multiplayer;
  facts.level = Prefs::kiSkill;
  return facts;
}

void AchievementsQuintraManager::gameEnd() { GameEnd(CurrentMatch()); }

void AchievementsQuintraManager::GameEnd(const MatchFacts& facts) {
  // The thresholds nest: 2 or 3 quintras unlock only the double, 4 or more unlock the double and
  // the quad.
  if (facts.quintras > 1) {
    Unlock(K::achievement_double_quintra);
    trackAchievement("achieve_double_quintra");
    if (facts.quintras > 3) {
      Unlock(K::achievement_quad_quintra);
      trackAchievement("achieve_quad_quintra");
    }
  }
  // Runs for every finished match, won or lost.
  Apprentice();
  if (facts.smallStreet) RunLadder(kStraight, "achieve_straight_roller");
  if (facts.quintraRow) RunLadder(kCount, "achieve_100_quintras");
  engine::SettingsStore* s = store();
  // A loss ends the streak. A win with a single player takes neither branch, so it leaves the
  // streak as it was.
  if (!facts.won) {
    if (s) s->SetInt(kWonRow, 0);
  } else if (facts.playerCount > 1) {
    Unlock(K::achievement_first_win);
    trackAchievement("achieve_first_win");
    // Read before the new win is stored, because the streak table compares against the old count.
    // With a stored 4, this is the fifth win, achievement_master_winner unlocks and 5 is written
    // back. Without a store the count is 0 and no streak matches.
    const int32_t before = s ? s->GetInt(kWonRow, 0) : 0;
    for (const Streak& streak : kStreaks) {
      if (streak.before != before) continue;
      Unlock(streak.key);
      trackAchievement(streak.event);
    }
    if (s) s->SetInt(kWonRow, before + 1);
    if (facts.quintraRow) RunLadder(kLegend, "achieve_quintra_legend");
    if (!facts.online) {
      // The level matters only offline. Any value other than 0, 1 or 2 steps none of the three
      // ladders.
      if (facts.level == 2) RunLadder(kMaster, "achieve_master_of_quintra");
      if (facts.level == 1) RunLadder(kGraduate, "achieve_graduate_of_quintra");
      if (facts.level == 0) RunLadder(kFellow, "achieve_fellow_of_quintra");
    }
  }
  // One save covers both the reset and the raised streak.
  if (s) s->Save();
  // An online match steps the apprentice ladder a second time, so it counts double there.
  if (facts.online) {
    Apprentice();
    if (facts.won) {
      Unlock(K::achievement_multiplayer_roller);
      RunLadder(kMultiplayer, "achieve_multiplayer_roller");
    }
  }
}

void AchievementsQuintraManager::specialAchievment(int32_t index) {
  // The index is the position in this table, 0 for snake eyes up to 4 for the fullest house, so
  // reordering the entries changes what callers unlock.
  static constexpr std::pair<std::string_view, std::string_view> kSpecial[] = {
      {K::achievement_snake_eyes, "achieve_snake_eyes"},
      {K::achievement_quintra, "achieve_quintra"},
      {K::achievement_wasted_chance, "achieve_wasted_chance"},
      {K::achievement_devils_dice, "achieve_devils_dice"},
      {K::achievement_fullest_house, "achieve_fullest_house"},
  };
  // An index outside the table is ignored without a log line.
  if (index < 0 || index >= static_cast<int32_t>(std::size(kSpecial))) return;
  Unlock(kSpecial[index].first);
  trackAchievement(kSpecial[index].second);
}

void AchievementsQuintraManager::sentEmail() {
  Unlock(K::achievement_got_involved);
  trackAchievement("achieve_got_involved");
}

void AchievementsQuintraManager::nameChanged() {
  Unlock(K::achievement_become_a_personality);
  trackAchievement("achieve_become_a_personality");
}
