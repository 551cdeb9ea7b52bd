/*
 * Ties the cells of a row to its category. Configure binds the nodes and Awake, which needs them,
 * points each cell back to the row; score updates then go from the row to a seat's cell.
 */
#include "play/card/row.h"

#include "platform/engine/params.h"
#include "play/card/row_field.h"
#include "play/state/game_data.h"
#include "shell/node_helpers.h"

void Row::Configure(engine::Params& params) {
  desc = engine::NodeRef(params.NodeAt("desc"));
  descLeft = engine::NodeRef(params.NodeAt("descLeft"));
  shell::NodesAt(params, "field", field);
  bubbleLeft = engine::NodeRef(params.NodeAt("bubbleLeft"));
  bubbleRight = engine::NodeRef(params.NodeAt("bubbleRight"));
}

void Row::Awake() {
  for (const engine::NodeRef& ref : field) {
    if (engine::Node* n = ref.Get()) {
      // The cell finds its category through this pointer when its count-up ends.
      if (auto* cell = n->Get<RowField>()) cell->parentRow = this;
    }
  }
}

Category* Row::category() const { return GameData::GetCategoryByType(type_); }

void Row::SetCategory(Sim::CategoryType type) { type_ = type; }

RowField* Row::Field(int32_t column) const {
  // A column out of range gives null, as does a node without a RowField, so callers must check.
  if (column < 0 || column >= kColumns) return nullptr;
  engine::Node* n = field[static_cast<size_t>(column)].Get();
  return n ? n->Get<RowField>() : nullptr;
}

void Row::UpdateCurrentScore(int32_t seat, bool animate) {
  RowField* cell = Field(seat);
  const Category* row = category();
  if (!cell || !row) return;
  if (animate) {
    cell->StartCountAnim(*row, row->GetScoreRTC(seat), row->getCoolFactor(seat));
  } else if (!cell->countAnim) {
    cell->UpdateScore(*row);
  }
}

void Row::SetupPlayerNumbers(int32_t seats) {
  // The first column that holds seat 0: one seat sits in the last column.
  const int32_t first = seats >= 1 && seats <= kColumns ? kColumns - seats : 0;
  for (int32_t column = 0; column < kColumns; ++column) {
    // Adding kColumns keeps the remainder from going negative. With two seats first is 2, and
    // columns 0 to 3 get 2, 3, 0, 1.
    if (RowField* cell = Field(column)) cell->playernr = (column - first + kColumns) % kColumns;
  }
}
