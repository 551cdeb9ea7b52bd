#pragma once
// A vertical list over a long sequence of items that keeps only the rows it shows:
// rows of equal height are made from a template (a resource path, or a child node used
// as the prototype) and reused as the list scrolls, and the binder fills a row with
// the item it now shows. Dragging or the wheel scrolls; what the rows draw is clipped
// to the list's box.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "platform/ui/pointer.h"

namespace ui {

class ScrollList : public engine::Clonable<ScrollList>, public PointerTarget, public Clipper {
 public:
  using Binder = std::function<void(engine::Node& row, int index)>;

  void SetBinder(Binder binder) { binder_ = std::move(binder); }
  // Number of items; rows are rebound.
  void SetCount(int count);
  int count() const { return count_; }
  // Rebinds every shown row (the items changed).
  void Refresh();

  float row_height() const { return row_height_; }
  void SetRowHeight(float h) { row_height_ = h > 1 ? h : 1; }
  // Scroll position in reference units from the top, kept within the content.
  float scroll() const { return scroll_; }
  void SetScroll(float units);
  void ScrollToIndex(int index) { SetScroll(static_cast<float>(index) * Pitch()); }
  float MaxScroll() const;

  // Rows made so far, and which item the k-th shows (-1: none).
  int row_count() const { return static_cast<int>(rows_.size()); }
  engine::Node* row(int k) const { return rows_[static_cast<size_t>(k)].node.Get(); }
  int row_index(int k) const { return rows_[static_cast<size_t>(k)].index; }
  int bind_count() const { return binds_; }

  void Configure(engine::Params& params) override;
  void Awake() override;
  void LateUpdate() override { Layout(); }
  void Draw(engine::DrawContext& ctx) override { ctx.canvas.PushClip(ctx.rect); }
  void DrawAfterChildren(engine::DrawContext& ctx) override { ctx.canvas.PopClip(); }

  bool WantsDrag() const override { return true; }
  void OnDrag(const PointerInfo& p) override;
  bool OnWheel(float dy) override;

  // Places and binds rows for the current scroll (the frame loop does it before drawing).
  void Layout();

 private:
  struct Row {
    engine::NodeRef node;
    int index = -1;
  };
  float Pitch() const { return row_height_ + spacing_; }
  engine::Node* MakeRow();

  Binder binder_;
  int count_ = 0;
  float row_height_ = 100;
  float spacing_ = 0;
  float scroll_ = 0;
  float wheel_step_ = 120;
  std::string row_template_;
  engine::NodeRef prototype_;
  engine::NodeRef content_;
  std::vector<Row> rows_;
  int binds_ = 0;
};

}  // namespace ui
