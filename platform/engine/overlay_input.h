#pragma once
// An overlay drawn above every screen (an advert, a consent dialog) that, while it holds,
// takes the touches and the back key, the touch block notwithstanding; it covers the
// screen, so nothing below gets them. Kept as a service of the engine.
#include "platform/engine/engine.h"

namespace engine {

struct OverlayInput {
  bool holds = false;
};

inline bool OverlayHolds(const Engine& engine) {
  const OverlayInput* overlay = engine.FindService<OverlayInput>();
  return overlay && overlay->holds;
}

}  // namespace engine
