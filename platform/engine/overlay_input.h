#pragma once
// An overlay drawn above every screen (an advert, a consent dialog, a list of the
// platform's) that, while it holds, takes the touches and the back key, the touch block
// notwithstanding; it covers the screen, so nothing below gets them. Several may hold at
// once: the one drawn on top takes the back key. Kept as a service of the engine.
#include <map>

#include "platform/engine/engine.h"

namespace engine {

class OverlayInput {
 public:
  // `who` holds (or lets go); `order`: its draw order among the overlays.
  void Hold(const void* who, int order, bool holds) {
    if (holds) {
      holders_[who] = order;
    } else {
      holders_.erase(who);
    }
  }
  bool holds() const { return !holders_.empty(); }
  // Whether `who` holds and no other holding overlay lies above it.
  bool OnTop(const void* who) const {
    const auto it = holders_.find(who);
    if (it == holders_.end()) return false;
    for (const auto& [other, order] : holders_) {
      if (other != who && order > it->second) return false;
    }
    return true;
  }

 private:
  std::map<const void*, int> holders_;
};

inline bool OverlayHolds(const Engine& engine) {
  const OverlayInput* overlay = engine.FindService<OverlayInput>();
  return overlay && overlay->holds();
}

}  // namespace engine
