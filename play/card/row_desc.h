#pragma once
// The label of a score-card row: its name as text, or its picture.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"

class Category;

class RowDesc : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;

  // underlined: the sums' background.
  void SetTextRow(const Category& row, bool underlined);
  void SetImageRow(const Category& row);
  void SetBackground(bool underlined);

  engine::NodeRef background, symbol, text;
};
