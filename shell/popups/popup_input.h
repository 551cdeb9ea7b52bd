#pragma once
// The text-input popup (scene "UI_PopupInput", root "Popup"): a headline, an input
// field with the mailbox's character limit, starting text and hint, OK and Cancel.
// OK answers the length of the text and leaves it in World::userinput; Cancel answers
// -1. A password field is masked, and its text is wiped once the answer is delivered.
#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class PopupInput : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;

  void OK();
  void Cancel();
  void SetTouchBlock(int on);

 private:
  bool Answer();
  void Deliver(int answer);

  engine::NodeRef headline_, body_, field_, ok_, cancel_, row_;
  bool answered_ = false;
  shell::PopupBlur blur_;
  shell::AnimationTouchBlock block_;
};
