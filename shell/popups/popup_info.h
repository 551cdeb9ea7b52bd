#pragma once
// The info popup (scene "UI_PopupInfo"): a panel that shows the info mailbox's text.
#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class PopupInfo : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::NodeRef text_;
  shell::PopupBlur blur_;
};
