/*
 * Looks up one child of a list row by its path and changes one component on it, or shows and hides
 * a canvas group. A missing node, component or World turns the call into a no-op, so callers need
 * not check a row's layout first.
 */
#include "online/screens/screen_nodes.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/hub/world.h"

namespace online {

void SetRowAvatar(engine::Node& row, std::string_view image_path, std::string_view avatar_text, int number) {
  engine::Node* n = row.FindChild(image_path);
  auto* image = n ? n->Get<ui::Image>() : nullptr;
  World* w = World::getInstance();
  if (image && w) image->SetSprite(w->GetAvatarTexture(avatar_text, number));
}

void SetRowText(engine::Node& row, std::string_view path, std::string_view text) {
  engine::Node* n = row.FindChild(path);
  if (auto* t = n ? n->Get<ui::Text>() : nullptr) t->SetText(std::string(text));
}

void SetRowButton(engine::Node& row, std::string_view path, bool interactable) {
  engine::Node* n = row.FindChild(path);
  if (auto* b = n ? n->Get<ui::Button>() : nullptr) b->SetInteractable(interactable);
}

void ShowGroup(const engine::NodeRef& group, bool shown) {
  engine::Node* n = group.Get();
  auto* g = n ? n->Get<ui::CanvasGroup>() : nullptr;
  if (!g) return;
  // All three change together: with alpha alone at 0, an invisible group would go on taking
  // touches.
  g->SetAlpha(shown ? 1.0f : 0.0f);
  g->SetInteractable(shown);
  g->SetBlocksTouches(shown);
}

}  // namespace online
