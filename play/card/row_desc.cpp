/*
 * Switches a row's label between text and picture on a shared background. Each of the two row
 * setters activates its own node and deactivates the other's, so the last call decides the whole
 * look.
 */
#include "play/card/row_desc.h"

#include "platform/engine/params.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/info/row_art.h"
#include "shell/node_helpers.h"
#include "sim/client/category.h"

namespace {

constexpr const char* kNormal = "images/card/desc";
constexpr const char* kUnderlined = "images/card/desc_underlined";

}  // namespace

void RowDesc::Configure(engine::Params& params) {
  background = engine::NodeRef(params.NodeAt("background"));
  symbol = engine::NodeRef(params.NodeAt("symbol"));
  text = engine::NodeRef(params.NodeAt("text"));
}

void RowDesc::SetBackground(bool underlined) {
  // A missing node or Image is passed over, and the label keeps the background it has.
  if (engine::Node* n = background.Get()) {
    if (auto* image = n->Get<ui::Image>()) image->SetSprite(underlined ? kUnderlined : kNormal);
  }
}

void RowDesc::SetTextRow(const Category& row, bool underlined) {
  SetBackground(underlined);
  shell::SetNodeText(text, row.GetDescriptionText(false));
  shell::SetNodeActive(text, true);
  shell::SetNodeActive(symbol, false);
}

void RowDesc::SetImageRow(const Category& row) {
  SetBackground(false);
  shell::SetNodeActive(text, false);
  const std::string art = play::RowArt(row.GetDescriptionImage());
  if (engine::Node* n = symbol.Get()) {
    if (auto* image = n->Get<ui::Image>()) image->SetSprite(art);
  }
  // Without art the symbol is hidden as well, leaving only the background. The sprite is set
  // first, so the symbol does not come up with an earlier row's picture.
  shell::SetNodeActive(symbol, !art.empty());
}
