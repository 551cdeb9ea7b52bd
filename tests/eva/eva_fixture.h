#pragma once
// Cards, rolls and rule presets for the evaluator tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "sim/card_rules.h"
#include "sim/category.h"
#include "sim/client/category.h"
#include "sim/client/score_card.h"
#include "sim/enums.h"
#include "sim/eva/sim_eva.h"
#include "sim/roll.h"
#include "sim/rule_options.h"
#include "sim/score_card_rules.h"

namespace evatest {

using Sim::CategoryType;
using T = Sim::CategoryType;
using SimCard = std::vector<Sim::Category>;
using ClientCard = std::vector<::Category>;

inline constexpr int32_t kSeat = 0;

// The rule presets the game setup offers: classic, the five-dice preset, six dice.
inline Sim::RuleOptions Preset(int32_t mode) {
  Sim::RuleOptions o;  // classic
  if (mode == 0) return o;
  o.settings_diceCount = mode == 2 ? 6 : 5;
  o.settings_diffPairs = 1;
  o.settings_1pair = 0;
  o.settings_2pair = 0;
  o.settings_3pair = 0;
  o.settings_poker = mode == 2 ? 0 : 3;
  o.settings_bonus = 0;
  o.settings_quintra = 0;
  o.onepair = mode == 2 ? 1 : 0;
  o.twopair = mode == 2 ? 1 : 0;
  o.threepair = mode == 2 ? 1 : 0;
  o.twotripple = mode == 2 ? 1 : 0;
  return o;
}

// The card the client builds and sends into the match settings.
inline SimCard MakeSimCard(const Sim::RuleOptions& o) {
  ScoreCard card;
  card.Init(o);
  SimCard rows;
  for (const ::Category& row : card.categories.list) rows.push_back(row.CreateSimulationCategory());
  return rows;
}

// The client's twin of a simulation card, scores copied unchanged.
inline ClientCard MirrorCard(const SimCard& rows) {
  ClientCard client;
  for (const Sim::Category& row : rows) {
    ::Category c(row.Section, row.Type, row.PossibleScore);
    for (int32_t seat = 0; seat < 4; ++seat) c.InitScore(seat, row.GetScoreRTC(seat));
    client.push_back(c);
  }
  return client;
}

inline Sim::Roll MakeRoll(std::initializer_list<int32_t> dice) {
  Sim::Roll roll;
  size_t i = 0;
  for (int32_t d : dice) roll.dice[i++] = d;
  roll.Calc(static_cast<int32_t>(dice.size()));
  return roll;
}

inline Sim::Category& RowOf(SimCard& rows, T type) { return *Sim::FindRow(rows, type); }
inline ::Category& RowOf(ClientCard& rows, T type) { return *Sim::FindRow(rows, type); }

// Writes points (0 strikes) for the seat and brings its sums up to date.
inline void Fill(SimCard& rows, const Sim::RuleOptions& o, std::initializer_list<std::pair<T, int32_t>> scores) {
  for (const auto& [type, points] : scores) Sim::CommitPoints(rows, kSeat, type, points, o);
  Sim::UpdateActorScores(rows, kSeat, o);
}

// Finishes every selectable row except the listed ones (struck rows).
inline void LeaveOpen(SimCard& rows, const Sim::RuleOptions& o, std::initializer_list<T> open) {
  for (Sim::Category& row : rows) {
    if (row.IsNonSelectable()) continue;
    bool keep = false;
    for (T t : open) keep = keep || t == row.Type;
    if (!keep) row.SetScore(kSeat, 0);
  }
  Sim::UpdateActorScores(rows, kSeat, o);
}

inline Sim::Category Evaluate(SimCard& rows, int32_t numRoll, const Sim::Roll& roll, const Sim::RuleOptions& o,
                              int32_t level = 2, const Sim::eva::RandomDraw& draw = {}) {
  return Sim::Eva::Evaluate(rows, kSeat, numRoll, roll, o, level, draw);
}

inline std::array<int32_t, 6> Keep(std::initializer_list<int32_t> flags) {
  std::array<int32_t, 6> k{};
  size_t i = 0;
  for (int32_t f : flags) k[i++] = f;
  return k;
}

}  // namespace evatest
