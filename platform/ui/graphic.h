#pragma once
// What images and texts share: a colour, an opacity, a tint that buttons set while
// pressed or disabled, and whether the graphic catches touches.
#include "platform/engine/behaviour.h"
#include "platform/engine/fadeable.h"

namespace ui {

class Graphic : public engine::Behaviour, public engine::Fadeable {
 public:
  float alpha() const override { return alpha_; }
  void SetAlpha(float alpha) override;
  gfx::Color color() const override;
  void SetColor(gfx::Color color) override;

  gfx::Color tint() const { return tint_; }
  void SetTint(gfx::Color tint) { tint_ = tint; }
  bool raycast_target() const { return raycast_target_; }
  void SetRaycastTarget(bool on) { raycast_target_ = on; }

  // colour x tint x the enclosing groups' opacity.
  gfx::Color DrawColor(const engine::DrawContext& ctx) const;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  // "color", "alpha", "raycast"
  void ConfigureGraphic(engine::Params& params, bool raycast_default);

 private:
  gfx::Color rgb_{255, 255, 255, 255};
  float alpha_ = 1.0f;
  gfx::Color tint_{255, 255, 255, 255};
  bool raycast_target_ = true;
};

}  // namespace ui
