/*
 * Places active children along one axis by rewriting their anchors and offsets there, leaving the
 * other axis untouched.
 */
#include "platform/ui/stack_layout.h"

#include "platform/engine/node.h"
#include "platform/engine/params.h"

namespace ui {

void StackLayout::Configure(engine::Params& params) {
  const std::string dir = params.String("direction", "vertical");
  if (dir != "vertical" && dir != "horizontal") params.Error("direction", "expected vertical or horizontal");
  horizontal = dir == "horizontal";
  spacing = params.Float("spacing", 0);
  padding = params.Float("padding", 0);
}

void StackLayout::Arrange() {
  const gfx::Rect box = node().LocalBox();
  const glm::vec2 parent_size(box.w, box.h);
  const int axis = horizontal ? 0 : 1;
  float cursor = padding;
  for (size_t i = 0; i < node().child_count(); ++i) {
    engine::Node& c = node().child(i);
    // Skipped children take up neither room nor spacing.
    if (!c.active_self() || c.destroy_pending()) continue;
    engine::RectLayout& r = c.rect();
    // Read before the anchors change, since a stretched child's size depends on them. With padding
    // 10 and spacing 5, extents 40 and 60 land at 10-50 and 55-115.
    const float extent = r.Size(parent_size)[axis];
    r.anchor_min[axis] = 0;
    r.anchor_max[axis] = 0;
    r.offset_min[axis] = cursor;
    r.offset_max[axis] = cursor + extent;
    cursor += extent + spacing;
  }
}

}  // namespace ui
