/*
 * Helpers for nodes that may be missing: an empty reference or a node without a label is skipped
 * silently. Text goes to the node's own label, else to one among its children.
 */
#include "shell/popup_texts.h"

#include "platform/ui/text.h"
#include "shell/localization_manager.h"

namespace shell {

void SetNodeText(const engine::NodeRef& node, std::string_view text) {
  engine::Node* n = node.Get();
  if (!n) return;
  ui::Text* label = n->Get<ui::Text>();
  if (!label) label = n->GetInChildren<ui::Text>(true);
  if (label) label->SetText(std::string(text));
}

std::string UiText(std::string_view key) { return LocalizationManager::instance().GetLocalizedValue(key); }

void SetNodeActive(const engine::NodeRef& node, bool active) {
  if (engine::Node* n = node.Get()) n->SetActive(active);
}

}  // namespace shell
