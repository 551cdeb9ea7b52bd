#pragma once
// One row of the score card (template "Paper/Row"): its label, one cell per column and
// the two points bubbles beside the current seat's cell.
#include <array>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "sim/enums.h"

class Bubble;
class Category;
class RowDesc;
class RowField;

class Row : public engine::Behaviour {
 public:
  static constexpr int kColumns = 4;

  void Configure(engine::Params& params) override;
  void Awake() override;

  // The client row, looked up by type: the card's list may be rebuilt under the row.
  Category* category() const;
  void SetCategory(Sim::CategoryType type);
  Sim::CategoryType type() const { return type_; }

  // The cell of the seat's column: with animate the count-up, else the score unless a
  // count-up runs there.
  void UpdateCurrentScore(int32_t seat, bool animate);
  // Seats in columns by seat count (the card uses the identity, seat n in column n).
  void SetupPlayerNumbers(int32_t seats);
  RowField* Field(int32_t column) const;

  engine::NodeRef desc, descLeft;
  std::array<engine::NodeRef, kColumns> field;
  engine::NodeRef bubbleLeft, bubbleRight;

 private:
  Sim::CategoryType type_ = Sim::CategoryType::None;
};
