#pragma once
// Which node a touch at a window point lands on: the top-most active node that takes
// touches (a graphic that catches them, or a widget), searching in reverse draw order.
// Canvas groups that do not block touches hide their whole subtree; clipping nodes
// (scroll lists, clips) hide their children outside their box.
#include <functional>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/ui/pointer.h"

namespace ui {

engine::Node* HitTest(const engine::Engine& engine, glm::vec2 pixel);

// The nearest widget from `node` up to its top-level node for which `want` holds.
struct TargetRef {
  engine::NodeRef node;
  PointerTarget* target = nullptr;
  // Null once the node or the widget is gone.
  PointerTarget* Get() const;
  engine::Node* GetNode() const { return Get() ? node.Get() : nullptr; }
};
TargetRef FindTarget(engine::Node* node, const std::function<bool(const PointerTarget&)>& want);

}  // namespace ui
