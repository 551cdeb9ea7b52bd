#pragma once
// One entry of the rules overlay (templates "Paper/Row_Info" and "Paper/Row_Info_2Line"):
// the row's picture or name, what it asks for and what it scores.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "sim/client/row_picture.h"

class RowDescInfo : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;

  // The row's picture in place of its name.
  void SetImageRow(RowPicture picture);
  // A name in place of a picture.
  void SetName(const std::string& name);
  void SetTexts(const std::string& description, const std::string& rating);

 private:
  engine::NodeRef icon, name, description, rating;
};
