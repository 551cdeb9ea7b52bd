/*
 * Finds the top-most touchable node under a pixel by walking the trees against draw order, then
 * lets callers climb from it to a widget that wants the event. Layout is recomputed on the way
 * down from each parent's box and map. TargetRef remembers such a widget between events.
 */
#include "platform/ui/hit_test.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace ui {
namespace {

bool Usable(const engine::Behaviour& b) { return b.enabled() && !b.destroy_pending(); }

bool TakesTouches(const engine::Node& n) {
  for (const auto& b : n.behaviours()) {
    if (!Usable(*b)) continue;
    if (auto* g = dynamic_cast<const Graphic*>(b.get()); g && g->raycast_target()) return true;
    if (dynamic_cast<const PointerTarget*>(b.get())) return true;
  }
  return false;
}

template <class T>
const T* Find(const engine::Node& n) {
  for (const auto& b : n.behaviours()) {
    if (!Usable(*b)) continue;
    if (auto* t = dynamic_cast<const T*>(b.get())) return t;
  }
  return nullptr;
}

engine::Node* Visit(engine::Node& n, const gfx::Rect& parent_box, const engine::Affine2& parent_map, glm::vec2 p, float k) {
  if (!n.active_self() || n.destroy_pending()) return nullptr;
  // Skips the whole subtree, so the search goes on to what lies beneath.
  if (const auto* g = Find<CanvasGroup>(n); g && !g->blocks_touches()) return nullptr;
  gfx::Rect box;
  engine::Affine2 map;
  n.PlaceIn(parent_box, parent_map, box, map);
  const gfx::Rect ref = map.Apply(box);
  // The point is in pixels and the box in reference units: at k = 2, a width of 100 covers 200
  // pixels.
  const gfx::Rect px{ref.x * k, ref.y * k, ref.w * k, ref.h * k};
  const bool inside = px.Contains(p.x, p.y);
  if (Find<Clipper>(n) && !inside) return nullptr;
  // Children come before their parent, last child first. Without a Clipper, they are tested even
  // when the point is outside this node's box.
  for (size_t i = n.child_count(); i-- > 0;) {
    if (engine::Node* hit = Visit(n.child(i), box, map, p, k)) return hit;
  }
  return inside && TakesTouches(n) ? &n : nullptr;
}

}  // namespace

engine::Node* HitTest(const engine::Engine& engine, glm::vec2 pixel) {
  const auto roots = engine.RootsInDrawOrder();
  const float k = engine.screen().pixels_per_unit();
  const gfx::Rect root = engine.screen().ReferenceRoot();
  for (size_t i = roots.size(); i-- > 0;) {
    if (engine::Node* hit = Visit(*roots[i], root, engine::Affine2{}, pixel, k)) return hit;
  }
  return nullptr;
}

// The stored pointer is only compared with the node's present behaviours, never dereferenced, so a
// removed widget gives null.
PointerTarget* TargetRef::Get() const {
  engine::Node* n = node.Get();
  if (!n || !target) return nullptr;
  for (const auto& b : n->behaviours()) {
    if (Usable(*b) && dynamic_cast<PointerTarget*>(b.get()) == target) return target;
  }
  return nullptr;
}

// The nearest node wins, then behaviour order within it; a null node gives an empty reference.
TargetRef FindTarget(engine::Node* node, const std::function<bool(const PointerTarget&)>& want) {
  for (engine::Node* n = node; n; n = n->parent()) {
    for (const auto& b : n->behaviours()) {
      if (!Usable(*b)) continue;
      auto* t = dynamic_cast<PointerTarget*>(b.get());
      if (t && want(*t)) return {engine::NodeRef(n), t};
    }
  }
  return {};
}

}  // namespace ui
