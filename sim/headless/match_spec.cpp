/*
 * Turns a match description into what a run starts with: seat words into seats and a level, then
 * the settings block, the player blocks and the assets. The seat list drives the rest. Off seats
 * are skipped wherever columns are counted, so the number of players, the local player ids and the
 * column lookups agree. The card rows are built from the same rule options that are copied into
 * the settings, which keeps card and rules in step.
 */
#include "sim/headless/match_spec.h"

#include <string>

#include "sim/client/score_card.h"
#include "sim/game_assets.h"

namespace Sim::Headless {
namespace {

constexpr int32_t kMaxSample = 10;
constexpr int32_t kFillRoomSeconds = 2;

int32_t CountOf(const MatchSpec& spec, SeatKind kind) {
  int32_t n = 0;
  for (SeatKind seat : spec.seats) n += seat == kind ? 1 : 0;
  return n;
}

constexpr size_t kMaxSeatWords = 4;

}  // namespace

// The seats are cleared and refilled while the words are read, so a fault can leave a partial list
// in the spec; kiLevel changes only on success.
std::string ParseSeatWords(const std::vector<std::string>& words, MatchSpec& spec) {
  if (words.size() < 2 || words.size() > kMaxSeatWords) return "2 to 4 seats are needed";
  spec.seats.clear();
  int32_t level = -1;
  for (const std::string& seat : words) {
    if (seat == "human") {
      spec.seats.push_back(SeatKind::Human);
    } else if (seat == "off") {
      spec.seats.push_back(SeatKind::Off);
    } else if (seat.size() == 4 && seat.starts_with("bot") && seat[3] >= '0' && seat[3] <= '2') {
      const int32_t seatLevel = seat[3] - '0';
      // The level is -1 until the first computer seat sets it; each later one must match.
      if (level >= 0 && seatLevel != level) {
        return "the computer seats of one match play at one level: bot" + std::to_string(level) + " and " + seat +
               " cannot be mixed";
      }
      level = seatLevel;
      spec.seats.push_back(SeatKind::Bot);
    } else {
      return "unknown seat \"" + seat + "\" (bot0, bot1, bot2, human or off)";
    }
  }
  // Words such as "off off" read well one by one but leave nobody to play.
  if (OccupiedSeats(spec) == 0) return "every seat is off";
  spec.kiLevel = level >= 0 ? level : 2;
  return "";
}

int32_t OccupiedSeats(const MatchSpec& spec) { return HumanSeats(spec) + CountOf(spec, SeatKind::Bot); }

int32_t HumanSeats(const MatchSpec& spec) { return CountOf(spec, SeatKind::Human); }

// n counts down at human seats only. For bot, human, off, human and n = 1, the bot and the first
// human are passed, the Off seat adds nothing, and the result is 2. If there is no such seat the
// result is 0.
int32_t HumanColumn(const MatchSpec& spec, int32_t n) {
  int32_t occupied = 0;
  for (SeatKind seat : spec.seats) {
    if (seat == SeatKind::Human && n-- == 0) return occupied;
    if (seat != SeatKind::Off) ++occupied;
  }
  return 0;
}

int32_t ColumnOfSeat(const MatchSpec& spec, int32_t seat) {
  if (seat < 0 || static_cast<size_t>(seat) >= spec.seats.size() || spec.seats[static_cast<size_t>(seat)] == SeatKind::Off) {
    return -1;
  }
  int32_t column = 0;
  // For off, human, bot, seat 2 has one occupied seat before it and gets column 1.
  for (int32_t i = 0; i < seat; ++i) column += spec.seats[static_cast<size_t>(i)] != SeatKind::Off ? 1 : 0;
  return column;
}

std::vector<Category> CardRows(const RuleOptions& options) {
  ::ScoreCard card;
  card.Init(options);
  std::vector<Category> rows;
  for (const ::Category& row : card.categories.list) rows.push_back(row.CreateSimulationCategory());
  return rows;
}

RuntimeConfig BuildConfig(const MatchSpec& spec) {
  RuntimeConfig config;
  config.Seed = spec.seed;
  GameAssets::SetEditorReferences(config);
  // An online match always asks for empty seats to be filled; a local one only when it has
  // computer seats.
  config.FillRoomWithBots = spec.online || CountOf(spec, SeatKind::Bot) > 0;
  config.FillRoomCooldown = core::FP::FromInt(kFillRoomSeconds);
  config.MaxSample = kMaxSample;
  config.OnlineGame = spec.online;
  config.KILevel = spec.kiLevel;
  CopyRuleOptions(config, spec.options);
  config.MaxPlayer = OccupiedSeats(spec);
  config.categories = CardRows(spec.options);
  return config;
}

RuntimePlayer BuildPlayer(const MatchSpec& spec, int32_t n) {
  RuntimePlayer player;
  player.PrototypeRef = GameAssets::PlayerSeatTemplate();
  player.DisplayName = "Human " + std::to_string(n + 1);
  player.BackendAvatar = 4;
  // Online every human sends 0, because there the slot decides the actor id; locally the id is the
  // seat's column.
  player.id = spec.online ? 0 : HumanColumn(spec, n);
  return player;
}

lockstep::AssetDatabase BuildAssets(bool playTurnTimer, int32_t playTurnTicks) {
  lockstep::AssetDatabase assets = GameAssets::CreateDatabase();
  // If the play turn's config is not found, the database is returned unpatched.
  if (TurnConfig* playTurn = assets.FindMutableByPath<TurnConfig>(GameAssets::kPlayTurnConfigPath)) {
    playTurn->UsesTimer = playTurnTimer;
    playTurn->TurnDurationInTicks = playTurnTicks;
  }
  return assets;
}

lockstep::AssetDatabase BuildAssets(bool online) { return BuildAssets(online, GameAssets::kPlayTurnTicks); }

}  // namespace Sim::Headless
