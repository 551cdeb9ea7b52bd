#pragma once
// On every scene but the boot scene: a launch that opens some other scene first is
// sent to the boot scene, so every run starts through the hub. A screen added on top of
// the boot scene does nothing.
#include "platform/engine/behaviour.h"

class StartMain : public engine::Behaviour {
 public:
  void Awake() override;
};
