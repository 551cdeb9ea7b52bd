#pragma once
// A panel: an image by resource path ("images/panel") stretched over the node's box,
// or a plain colour when it has none. Fill amounts below 1 draw only the left part.
#include <string>

#include "platform/ui/graphic.h"

namespace ui {

class Image : public engine::Clonable<Image, Graphic> {
 public:
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string resource_path) { sprite_ = std::move(resource_path); }
  float fill_amount() const { return fill_; }
  void SetFillAmount(float fill);

  void Configure(engine::Params& params) override;
  void Draw(engine::DrawContext& ctx) override;

 private:
  std::string sprite_;
  float fill_ = 1.0f;
};

}  // namespace ui
