/*
 * Null-tolerant shortcuts for the nodes of popups and screens: a missing node, text or animator
 * makes the setters do nothing. CenterRow instead takes a real node and rewrites the horizontal
 * layout of its active children.
 */
#include "shell/node_helpers.h"

#include <vector>

#include "platform/engine/animator.h"
#include "platform/ui/text.h"
#include "shell/text/localization_manager.h"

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

void SetAnimationSpeed(const engine::NodeRef& node, float speed) {
  engine::Node* n = node.Get();
  if (auto* animator = n ? n->Get<engine::Animator>() : nullptr) animator->SetSpeed(speed);
}

void TriggerAnimation(const engine::NodeRef& node, std::string_view trigger) {
  engine::Node* n = node.Get();
  if (auto* animator = n ? n->Get<engine::Animator>() : nullptr) animator->SetTrigger(trigger);
}

void CenterRow(engine::Node& row, float spacing) {
  const gfx::Rect box = row.LocalBox();
  const glm::vec2 row_size(box.w, box.h);
  std::vector<engine::Node*> shown;
  float total = 0;
  for (size_t i = 0; i < row.child_count(); ++i) {
    engine::Node& child = row.child(i);
    if (!child.active_self()) continue;
    // Spacing counts between children, not before the first. In a row 300 wide, children of 80 and
    // 100 with spacing 20 make 200, so they span 50 to 130 and 150 to 250.
    total += child.rect().Size(row_size).x + (shown.empty() ? 0 : spacing);
    shown.push_back(&child);
  }
  float cursor = (box.w - total) / 2;
  for (engine::Node* child : shown) {
    engine::RectLayout& r = child->rect();
    // Measured before the anchors change, since a stretched child takes its width from them. With
    // both anchors at 0 the offsets count from the row's left edge.
    const float width = r.Size(row_size).x;
    r.anchor_min.x = r.anchor_max.x = 0;
    r.offset_min.x = cursor;
    r.offset_max.x = cursor + width;
    cursor += width + spacing;
  }
}

}  // namespace shell
