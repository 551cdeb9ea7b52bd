#pragma once
// On a button: every click plays the button sound through the hub.
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"

class ButtonClickSound : public engine::Behaviour {
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Event<>::Token token_ = 0;
};
