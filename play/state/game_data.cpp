/*
 * Holds one static match, a score card and four seat records, and answers questions about it.
 * Clear must run before Init, because it drops the card whose rows Init fills. Saving and loading
 * go through saved_game, and loading puts a fresh card in place first so that the text has
 * something to be compared with. Totals are not plain reads: GetScoreForPlayer recomputes the
 * seat's sums on the shared card, and the best score, the number of leaders and the winner are all
 * built on it.
 */
#include "play/state/game_data.h"

#include <algorithm>

#include "play/state/saved_game.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/sounds.h"
#include "shell/world.h"
#include "sim/card_rules.h"
#include "sim/game.h"
#include "sim/rule_values.h"

namespace {

Category* TotalRow() { return GameData::GetCategoryByType(Sim::CategoryType::Total); }

// The count bounds loops that index the four seat records, so it is clamped: 6 gives 4, and -1
// gives 0, which skips the loops.
int32_t Seats() { return std::clamp(Globals::playerCount, 0, GameData::kSeats); }

std::string AvatarOf(int32_t avatar) {
  const World* world = World::getInstance();
  return world ? world->GetAvatarTexture("", avatar) : std::string();
}

}  // namespace

std::string Player::GetAvatarTexture() const { return AvatarOf(avatar); }

// With a player count of 2, seats 0 and 1 become active and 2 and 3 do not. The new records also
// forget bonusWow, so the cheer can sound again.
void GameData::Clear() {
  scoreCard = ScoreCard{};
  for (int32_t i = 0; i < kSeats; ++i) {
    player[static_cast<size_t>(i)] = Player{};
    player[static_cast<size_t>(i)].active = i < Globals::playerCount;
  }
}

void GameData::Init() { scoreCard.Init(); }

// The old rows are cleared first, so a second call replaces them instead of doubling them.
void GameData::CopyCategoriesTo(Sim::RuntimeConfig& config) {
  config.categories.clear();
  for (const Category& row : GetCategoryList()) config.categories.push_back(row.CreateSimulationCategory());
}

// The seat comes from Globals but the roll count from the simulation's frame, not from
// Globals::currentRoll.
nlohmann::ordered_json GameData::SaveToJSON(const Sim::Frame& frame, const DiceCupInterface::Dice& dice) {
  saved_game::State state;
  state.rows = GetCategoryList();
  state.currentPlayer = Globals::currentPlayer;
  state.currentRoll = frame.Global().CurrentTurn.RollCount;
  state.dice = dice;
  Debug::LogFlow("Saving currentRoll : " + std::to_string(state.currentRoll));
  return saved_game::Write(state);
}

nlohmann::ordered_json GameData::SaveDices(const DiceCupInterface::Dice& dice) { return nlohmann::ordered_json(dice); }

// The card and the seat records are reset before the text is checked, so after false the caller
// has a fresh card, not the match it had before.
bool GameData::LoadFromJSON(std::string_view text, bool loadGame, DiceCupInterface::Dice& dice, std::string& fault) {
  Clear();
  Prefs::SetModus(Prefs::modus);
  Init();
  // At least one player is expected, so column 0 and seat 0 still pass when the player count is 0.
  const saved_game::Expected expected{GetCategoryList(), std::max(1, Globals::playerCount),
                                      Prefs::GetRuleOptions().settings_diceCount};
  std::optional<saved_game::State> state = saved_game::Read(text, expected, fault);
  if (!state) return false;
  // The expected rows are a view of this same list, so it may be replaced only once Read has
  // finished.
  scoreCard.categories.list = std::move(state->rows);
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    // A bonus already held was cheered for in the run that reached it.
    player[static_cast<size_t>(seat)].bonusWow = scoreCard.UpdateScores(seat);
  }
  if (loadGame) {
    Globals::currentPlayer = state->currentPlayer;
    Globals::currentRoll = state->currentRoll;
    dice = state->dice;
  }
  return true;
}

Category* GameData::GetCategoryByType(Sim::CategoryType type) { return Sim::FindRow(GetCategoryList(), type); }

// The pointers lead into the card's own list and do not outlive its replacement by Clear or a
// load.
std::vector<Category*> GameData::GetSelectableCategoryList(int32_t seat, bool includeFinished) {
  std::vector<Category*> rows;
  for (Category& row : GetCategoryList()) {
    if (row.IsNonSelectable()) continue;
    if (!includeFinished && row.Finished(seat)) continue;
    rows.push_back(&row);
  }
  return rows;
}

Player* GameData::GetPlayerWithID(int32_t id) {
  for (Player& p : player) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

Player* GameData::GetMe() {
  for (Player& p : player) {
    if (p.me) return &p;
  }
  return nullptr;
}

// Gives 0 when no seat is played here, the same as for seat 0; GetMe tells the two apart.
int32_t GameData::GetMeNr() {
  for (size_t i = 0; i < player.size(); ++i) {
    if (player[i].me) return static_cast<int32_t>(i);
  }
  return 0;
}

int32_t GameData::GetMySelfID() {
  const Player* me = GetMe();
  return me ? me->id : 0;
}

std::string GameData::GetMySelfTexture() {
  const Player* me = GetMe();
  return me ? me->GetAvatarTexture() : AvatarOf(Prefs::backendAvatar);
}

int32_t GameData::GetBestScore() {
  int32_t best = 0;
  for (int32_t seat = 0; seat < Seats(); ++seat) best = std::max(best, GetScoreForPlayer(seat));
  return best;
}

int32_t GameData::GetBestPlayerCount() {
  const int32_t best = GetBestScore();
  int32_t n = 0;
  for (int32_t seat = 0; seat < Seats(); ++seat) n += GetScoreForPlayer(seat) == best ? 1 : 0;
  return n;
}

// A winner needs a positive total held by one seat alone. Totals 210, 180 and 210 have two leaders
// and give -1, as does a card with nothing but zeros.
int32_t GameData::GetWinnerID() {
  const int32_t best = GetBestScore();
  int32_t winner = -1;
  if (best > 0 && GetBestPlayerCount() == 1) {
    for (int32_t seat = 0; seat < Seats(); ++seat) {
      if (GetScoreForPlayer(seat) == best) winner = player[static_cast<size_t>(seat)].id;
    }
  }
  Debug::LogFlow("### player[0] = " + std::to_string(player[0].id) + " player[1] = " + std::to_string(player[1].id) +
                 "  ### GetWinnerID: playerid: " + std::to_string(winner) + " points: " + std::to_string(best));
  return winner;
}

bool GameData::AmIWinner() { return GetWinnerID() == GetMySelfID(); }

// A row finished with 0 points counts as not done here.
bool GameData::CategoryDone(Sim::CategoryType type, int32_t seat) {
  const Category* row = GetCategoryByType(type);
  return row && row->GetScore(seat) > 0;
}

int32_t GameData::GetScoreForPlayer(int32_t seat) {
  scoreCard.UpdateScores(seat);
  const Category* total = TotalRow();
  return total ? total->GetScore(seat) : 0;
}

int32_t GameData::GetBonusValue() { return Sim::GetBonusValue(Prefs::GetRuleOptions()); }
int32_t GameData::GetParMul_Int() { return Sim::GetParMul_Int(Prefs::GetRuleOptions()); }
double GameData::GetParMul_Double() { return static_cast<double>(GetParMul_Int()); }
int32_t GameData::GetBonusPoints() { return Sim::GetBonusPoints(Prefs::GetRuleOptions()); }
Category* GameData::GetForcedCategory(int32_t playernr) { return scoreCard.GetForcedCategory(playernr); }
int32_t GameData::CountCanceled(int32_t playernr) { return scoreCard.CountCanceled(playernr); }

// The flag makes the cheer sound once per seat. LoadFromJSON presets it for a bonus already held,
// and it is set even when no World exists to play the sound.
void GameData::UpdateScores(int32_t seat) {
  const bool bonus = scoreCard.UpdateScores(seat);
  if (seat < 0 || seat >= kSeats) return;
  Player& record = player[static_cast<size_t>(seat)];
  if (!bonus || record.bonusWow || !Prefs::IsHumanPlayer(seat)) return;
  record.bonusWow = true;
  if (World* world = World::getInstance()) world->playSound(Sounds::Wow);
}
