#pragma once
// A button: a tap that starts and ends on it while it is interactable clicks it.
// Code subscribes to `clicked`; scene files bind "on_click" calls.
#include <vector>

#include "platform/engine/call.h"
#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace ui {

class Button : public engine::Clonable<Button, Selectable> {
 public:
  engine::Event<> clicked;

  // What a tap does, without the tap (ignored when not interactable).
  void Click();

  void Configure(engine::Params& params) override;
  void OnClick(const PointerInfo&) override { Click(); }

 private:
  std::vector<engine::Call> on_click_;
};

}  // namespace ui
