/*
 * Shows a long list through a small pool of row nodes that are moved and rebound as the position
 * changes. Dragging and the wheel set the clamped position and call Layout at once, while
 * LateUpdate calls it again to pick up changes made through the setters. Layout finds the first
 * visible item, grows the pool, matches rows to items and then positions them. It needs the
 * content node that Awake finds or creates, and returns early without it.
 */
#include "platform/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"

namespace ui {

void ScrollList::Configure(engine::Params& params) {
  // Layout divides by row height plus spacing; with no spacing, a zero height would divide by
  // zero.
  row_height_ = std::max(1.0f, params.Float("row_height", 100));
  spacing_ = params.Float("spacing", 0);
  wheel_step_ = params.Float("wheel_step", 120);
  row_template_ = params.String("row", "");
  if (engine::Node* p = params.NodeAt("row_node")) prototype_ = engine::NodeRef(p);
  count_ = std::max(0, params.Int("count", 0));
}

void ScrollList::Awake() {
  engine::Node* content = node().FindChild("Content");
  if (!content) content = &engine().CreateNode("Content", &node());
  content_ = engine::NodeRef(content);
  // The prototype serves as a pattern and stays hidden; MakeRow activates each clone itself.
  if (engine::Node* p = prototype_.Get()) p->SetActive(false);
}

void ScrollList::SetCount(int count) {
  count_ = std::max(0, count);
  SetScroll(scroll_);
  Refresh();
}

void ScrollList::Refresh() {
  // An index of -1 matches no item, so the next Layout treats the rows as free and binds the
  // visible ones again.
  for (auto& r : rows_) r.index = -1;
}

float ScrollList::MaxScroll() const {
  // The last row has no spacing after it: 10 rows of 100 with spacing 10 make 1090 units, so a
  // 400-unit view can scroll by 690.
  const float content = static_cast<float>(count_) * Pitch() - spacing_;
  const float view = attached() ? node().LocalBox().h : 0;
  return std::max(0.0f, content - view);
}

void ScrollList::SetScroll(float units) {
  scroll_ = std::clamp(units, 0.0f, MaxScroll());
}

void ScrollList::OnDrag(const PointerInfo& p) {
  // Movement arrives in window pixels and scroll is in reference units: at a scale of 0.5, a delta
  // of 50 lowers the scroll by 100.
  const float scale = node().FrameToReference().scale.y * engine().screen().pixels_per_unit();
  SetScroll(scroll_ - (scale != 0 ? p.delta.y / scale : 0));
  Layout();
}

bool ScrollList::OnWheel(float dy) {
  if (MaxScroll() <= 0) return false;
  SetScroll(scroll_ - dy * wheel_step_);
  Layout();
  return true;
}

engine::Node* ScrollList::MakeRow() {
  engine::Node* content = content_.Get();
  if (!content) return nullptr;
  if (engine::Node* p = prototype_.Get()) {
    engine::Node& row = engine().Clone(*p, content);
    row.SetActive(true);
    return &row;
  }
  if (!row_template_.empty()) return engine().Instantiate(row_template_, content);
  return &engine().CreateNode("Row", content);
}

void ScrollList::Layout() {
  engine::Node* content = content_.Get();
  if (!content) return;
  const float view = node().LocalBox().h;
  const float pitch = Pitch();
  scroll_ = std::clamp(scroll_, 0.0f, MaxScroll());
  const int first = static_cast<int>(std::floor(scroll_ / pitch));
  // One row more than fills the view, because a partly scrolled list shows two cut rows: a
  // 400-unit view with pitch 100 at scroll 50 touches items 0 to 4.
  const int pool = std::min(count_, static_cast<int>(std::ceil(view / pitch)) + 1);
  const int shown = std::max(0, std::min(pool, count_ - first));
  while (row_count() < pool) {
    engine::Node* r = MakeRow();
    if (!r) {
      core::log::Error("ui", "scroll list \"" + node().Path() + "\": cannot make a row");
      return;
    }
    rows_.push_back({engine::NodeRef(r), -1});
  }
  // Each row keeps the item it shows while that item stays in view, so scrolling by
  // one row rebinds one row.
  std::vector<bool> taken(static_cast<size_t>(std::max(shown, 0)), false);
  std::vector<size_t> free_rows;
  for (size_t k = 0; k < rows_.size(); ++k) {
    const int rel = rows_[k].index - first;
    // A row is kept if its item is still in the window and no earlier row holds it. When five
    // shown items move from 3-7 to 4-8, the row for 3 is freed and takes 8.
    if (rows_[k].index >= 0 && rel >= 0 && rel < shown && rows_[k].index < count_ && !taken[static_cast<size_t>(rel)]) {
      taken[static_cast<size_t>(rel)] = true;
    } else {
      free_rows.push_back(k);
    }
  }
  size_t next_free = 0;
  for (int rel = 0; rel < shown; ++rel) {
    if (taken[static_cast<size_t>(rel)]) continue;
    // Free rows cannot run out: the pool holds at least `shown` rows, and each kept row fills
    // exactly one slot.
    Row& r = rows_[free_rows[next_free++]];
    r.index = first + rel;
    if (engine::Node* n = r.node.Get(); n && binder_) {
      binder_(*n, r.index);
      ++binds_;
    }
  }
  for (; next_free < free_rows.size(); ++next_free) rows_[free_rows[next_free]].index = -1;
  for (auto& r : rows_) {
    engine::Node* n = r.node.Get();
    if (!n) continue;
    const bool used = r.index >= 0 && r.index < count_;
    n->SetActive(used);
    if (!used) continue;
    const float top = static_cast<float>(r.index) * pitch - scroll_;
    engine::RectLayout& rect = n->rect();
    rect.anchor_min = {0, 0};
    rect.anchor_max = {1, 0};
    rect.offset_min = {rect.offset_min.x, top};
    rect.offset_max = {rect.offset_max.x, top + row_height_};
  }
}

}  // namespace ui
