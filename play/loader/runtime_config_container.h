#pragma once
// Holds the match settings block of the next run; the hub hands it to the room manager
// when a match starts.
#include "platform/engine/behaviour.h"
#include "sim/runtime_config.h"

class RuntimeConfigContainer : public engine::Behaviour {
 public:
  void Awake() override;
  Sim::RuntimeConfig Config;
};
