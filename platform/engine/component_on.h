#pragma once
// The component of a kind on a referenced node, for code that keeps NodeRefs.
#include "platform/engine/node.h"

namespace engine {

// Null when the node is gone or has no T.
template <class T>
T* ComponentOn(const NodeRef& node) {
  Node* n = node.Get();
  return n ? n->Get<T>() : nullptr;
}

}  // namespace engine
