/*
 * A click raises `clicked` first and then runs the calls bound in the scene, unless the button is
 * not interactable.
 */
#include "platform/ui/button.h"

#include "platform/engine/engine.h"
#include "platform/engine/params.h"

namespace ui {

void Button::Configure(engine::Params& params) {
  ConfigureSelectable(params);
  on_click_ = params.Calls("on_click");
}

void Button::Click() {
  if (!Interactable()) return;
  clicked.Raise();
  engine::InvokeAll(on_click_, engine());
}

}  // namespace ui
