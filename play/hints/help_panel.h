#pragma once
// The play screen's help panel: a target for its animation events, which do nothing.
#include "platform/engine/behaviour.h"

class HelpPanel : public engine::Behaviour {
 public:
  void Off() {}
};
