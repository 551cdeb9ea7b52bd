#pragma once
// The widget or behaviour of a kind on a referenced node, null when either is gone.
#include "platform/engine/node.h"

namespace play {

template <class T>
T* On(const engine::NodeRef& ref) {
  engine::Node* n = ref.Get();
  return n ? n->Get<T>() : nullptr;
}

}  // namespace play
