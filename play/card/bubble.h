#pragma once
// A points bubble beside the current seat's cell: what the roll would score in the row,
// and the tap that writes it.
#include <cstdint>
#include <optional>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "sim/rule_options.h"

class Category;
class Roll;
class Row;

class Bubble : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Update() override;

  // Whether the row gets a bubble this roll; it shows on this side only when asked.
  bool Set(const Category& row, const std::optional<Roll>& roll, bool showHere, const Category* forced,
           const Sim::RuleOptions& options);
  void Hide();
  void Commit();
  // The special checks of a commit by this phone's first seat.
  static void CheckSpecialAchievements(const Category& row, const Roll& roll, int32_t diceCount);
  // Beside the current seat's cell, by the distance between two columns.
  void CalcButtonPosition(const Row& row, int32_t seat);
  void StartBestChoice();

  bool shown() const;
  int32_t points() const { return points_; }

  Row* row = nullptr;
  bool rechts = false;
  engine::NodeRef value, image;

 private:
  int32_t points_ = 0;
};
