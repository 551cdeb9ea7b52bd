/*
 * Picks which Fadeable on a node gets driven: behaviours awaiting destruction are skipped, and on
 * equal priority the earliest one wins.
 */
#include "platform/engine/fadeable.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"

namespace engine {

Fadeable* FadeTargetOf(const Node& node) {
  Fadeable* best = nullptr;
  for (const auto& b : node.behaviours()) {
    if (b->destroy_pending()) continue;
    auto* f = dynamic_cast<Fadeable*>(b.get());
    if (f && (!best || f->fade_priority() > best->fade_priority())) best = f;
  }
  return best;
}

}  // namespace engine
