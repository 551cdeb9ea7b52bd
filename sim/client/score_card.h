#pragma once
// The client's score card: the rows of the chosen rules in card order, kept in step with
// the simulation for display and sent into the match settings at the start.
#include <cstdint>

#include "sim/client/category_list.h"
#include "sim/client/client_rules.h"

class ScoreCard {
 public:
  CategoryList categories;

  // Builds the rows of the options' dice count. The caller applies the rule preset first
  // (online matches always use the classic one); the card only reads the options.
  void Init(const Sim::RuleOptions& options = ClientRules::Current());
  void SetBlock5(const Sim::RuleOptions& options = ClientRules::Current());
  void SetBlock6(const Sim::RuleOptions& options = ClientRules::Current());

  // Recomputes the seat's Bonus, SubTotal and Total; true when the seat holds the bonus,
  // so the caller can cheer once for a person's seat.
  bool UpdateScores(int32_t playernr, const Sim::RuleOptions& options = ClientRules::Current());

  // The row the seat must fill when rows go from the top, or nullptr.
  Category* GetForcedCategory(int32_t playernr);
  int32_t CountCanceled(int32_t playernr) const;
  int32_t CountFinished(int32_t playernr) const;
};
