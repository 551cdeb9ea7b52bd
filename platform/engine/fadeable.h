#pragma once
// Something with a colour and an opacity that fades and colour tweens and animator
// tracks can drive: the interface's images, texts and groups implement it.
#include "platform/gfx/canvas.h"

namespace engine {

class Node;

class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
  virtual gfx::Color color() const = 0;
  virtual void SetColor(gfx::Color color) = 0;
  // When a node has several, the one with the highest priority is driven (a group
  // before the image on the same node).
  virtual int fade_priority() const { return 0; }
};

// The Fadeable a node's fades drive, or null.
Fadeable* FadeTargetOf(const Node& node);

}  // namespace engine
