#pragma once
// A group over a node and its subtree: its opacity multiplies into everything drawn
// below it; when not interactable no widget below takes taps (they are swallowed);
// when it does not block touches, taps pass through the whole subtree to what lies
// beneath.
#include "platform/engine/behaviour.h"
#include "platform/engine/fadeable.h"

namespace ui {

class CanvasGroup : public engine::Clonable<CanvasGroup>, public engine::Fadeable {
 public:
  float alpha() const override { return alpha_; }
  void SetAlpha(float alpha) override;
  gfx::Color color() const override;
  void SetColor(gfx::Color color) override;
  int fade_priority() const override { return 10; }

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocks_touches() const { return blocks_touches_; }
  void SetBlocksTouches(bool on) { blocks_touches_ = on; }

  void Configure(engine::Params& params) override;
  void Draw(engine::DrawContext& ctx) override { ctx.alpha *= alpha_; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocks_touches_ = true;
};

}  // namespace ui
