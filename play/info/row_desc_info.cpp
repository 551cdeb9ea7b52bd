/*
 * Fills one rules entry, whose heading is either a picture or a name. SetImageRow and SetName each
 * hide the other's node, so the last call decides which shows; SetTexts is independent of both.
 */
#include "play/info/row_desc_info.h"

#include "platform/engine/params.h"
#include "platform/ui/image.h"
#include "play/info/row_art.h"
#include "shell/node_helpers.h"

void RowDescInfo::Configure(engine::Params& params) {
  icon = engine::NodeRef(params.NodeAt("icon"));
  name = engine::NodeRef(params.NodeAt("name"));
  description = engine::NodeRef(params.NodeAt("description"));
  rating = engine::NodeRef(params.NodeAt("rating"));
}

void RowDescInfo::SetImageRow(RowPicture picture) {
  const std::string art = play::RowArt(picture);
  if (engine::Node* i = icon.Get()) {
    if (auto* image = i->Get<ui::Image>()) image->SetSprite(art);
    // A picture without art hides the icon too, so the entry then has no heading until SetName is
    // called.
    i->SetActive(!art.empty());
  }
  shell::SetNodeActive(name, false);
}

void RowDescInfo::SetName(const std::string& text) {
  shell::SetNodeActive(icon, false);
  shell::SetNodeActive(name, true);
  shell::SetNodeText(name, text);
}

void RowDescInfo::SetTexts(const std::string& desc, const std::string& points) {
  shell::SetNodeText(description, desc);
  shell::SetNodeText(rating, points);
}
