#pragma once
// The client's copy of the running match: the score card and the four seat records,
// indexed by actor id. Screens read it for display; the simulation only receives its rows
// in the match settings. It also writes and reads the saved local game.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "play/controller/dice_cup_interface.h"
#include "play/state/player.h"
#include "sim/client/score_card.h"
#include "sim/frame_fwd.h"
#include "sim/runtime_config.h"

struct GameData {
  static constexpr int32_t kSeats = 4;

  static inline ScoreCard scoreCard;
  static inline std::array<Player, kSeats> player;

  // A new empty card; four new seat records, active below Globals::playerCount.
  static void Clear();
  // The rows of the current rules.
  static void Init();
  static void CopyCategoriesTo(Sim::RuntimeConfig& config);

  // The saved local game (member order and integers as stored): the card, the current
  // seat, the current turn's roll count and the six faces.
  static nlohmann::ordered_json SaveToJSON(const Sim::Frame& frame, const DiceCupInterface::Dice& dice);
  static nlohmann::ordered_json SaveDices(const DiceCupInterface::Dice& dice);
  // Rebuilds the card from a saved text for the current rules, checked whole. With
  // loadGame the current seat, the roll count and the faces (into `dice`) are restored
  // too. False, with the fault named and nothing restored, when the text is damaged.
  static bool LoadFromJSON(std::string_view text, bool loadGame, DiceCupInterface::Dice& dice, std::string& fault);

  static std::vector<Category>& GetCategoryList() { return scoreCard.categories.list; }
  static Category* GetCategoryByType(Sim::CategoryType type);
  static std::vector<Category*> GetSelectableCategoryList(int32_t seat, bool includeFinished);

  static Player* GetPlayerWithID(int32_t id);
  static Player* GetMe();
  static int32_t GetMeNr();
  static int32_t GetMySelfID();
  // Resource path of the own seat's avatar picture.
  static std::string GetMySelfTexture();

  // Totals over the seats below Globals::playerCount; 0 when the card has no Total row.
  static int32_t GetBestScore();
  static int32_t GetBestPlayerCount();
  static int32_t GetWinnerID();
  static bool AmIWinner();
  static bool CategoryDone(Sim::CategoryType type, int32_t seat);
  static int32_t GetScoreForPlayer(int32_t seat);

  // Rule values of the current rules, and the card's from-the-top row and struck rows.
  static int32_t GetBonusValue();
  static int32_t GetParMul_Int();
  static double GetParMul_Double();
  static int32_t GetBonusPoints();
  static Category* GetForcedCategory(int32_t playernr);
  static int32_t CountCanceled(int32_t playernr);

  // Recomputes the seat's sums; the first time a person's seat holds the bonus, the cheer.
  static void UpdateScores(int32_t seat);
};
