#pragma once
// One row of the client's score card, the twin of Sim::Category, with the row's texts,
// icon and score grade and its seven-number form for the saved game.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/card_rules.h"
#include "sim/category.h"
#include "sim/client/client_rules.h"
#include "sim/client/cool_factor.h"
#include "sim/client/rating.h"
#include "sim/client/row_picture.h"
#include "sim/enums.h"
#include "sim/row_score.h"

class Category {
 public:
  static constexpr int32_t CATEGORY_CANCELED = Sim::Category::CATEGORY_CANCELED;
  static constexpr int32_t POINTS_ALL_DICES = Sim::Category::POINTS_ALL_DICES;
  static constexpr int32_t POINTS_DICE_SELECTED = Sim::Category::POINTS_DICE_SELECTED;
  static constexpr int32_t BONUS = Sim::Category::BONUS;
  static constexpr int32_t TOTAL = Sim::Category::TOTAL;
  static constexpr int32_t SUBTOTAL = Sim::Category::SUBTOTAL;

  Sim::Section section = Sim::Section::Upper;
  Sim::CategoryType type = Sim::CategoryType::None;
  int32_t possibleScore = 0;
  Sim::row_score::Scores currentScore{};  // per seat: 0 open, points, -1 struck
  Rating rating;

  Category(Sim::Section rowSection, Sim::CategoryType rowType, int32_t rowPossibleScore);

  // The saved form: [section, type, possibleScore, score of seats 0..3]. Reading checks
  // seven numbers, each within 32 bits (fractions truncated), a known type and section.
  static std::optional<Category> FromJSON(const nlohmann::json& sevenNumbers);
  nlohmann::json GetJSON() const;

  // The row as the match settings carry it; scores unchanged, rating zero.
  Sim::Category CreateSimulationCategory() const;

  // The row-score rules the simulation row uses too; a seat outside 0..3 reads 0 and
  // writes nothing.
  void SetScore(int32_t seat, int32_t points);
  void InitScore(int32_t seat, int32_t value);
  void CancelScore(int32_t seat) { InitScore(seat, CATEGORY_CANCELED); }
  int32_t GetScore(int32_t seat) const;
  int32_t GetScoreRTC(int32_t seat) const;
  bool Finished(int32_t seat) const;
  bool IsNonSelectable() const;
  void ResetRating() { rating.score = 0.0; }

  std::string GetDescriptionText(bool twoLines, const Sim::RuleOptions& options = ClientRules::Current()) const;
  std::string GetRatingText(const Sim::RuleOptions& options = ClientRules::Current()) const;
  RowPicture GetDescriptionImage(const Sim::RuleOptions& options = ClientRules::Current()) const;
  CoolFactor getCoolFactor(int32_t seat, const Sim::RuleOptions& options = ClientRules::Current()) const;
  static CoolFactor getAllDicesFactor(int32_t score, const Sim::RuleOptions& options = ClientRules::Current());

  friend bool operator==(const Category& a, const Category& b) {
    return a.section == b.section && a.type == b.type && a.possibleScore == b.possibleScore &&
           a.currentScore == b.currentScore;
  }
};

template <>
struct Sim::CardRowAccess<::Category> {
  static Sim::CategoryType Type(const ::Category& r) { return r.type; }
  static Sim::Section SectionOf(const ::Category& r) { return r.section; }
  static int32_t PossibleScore(const ::Category& r) { return r.possibleScore; }
};
