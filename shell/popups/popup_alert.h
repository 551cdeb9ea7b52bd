#pragma once
// The alert popup (scene "UI_PopupAlert", root "PopupAlert_UI") and its game-over
// variant: shows the mailbox's headline and text with one, two or three buttons and
// answers through the mailbox. The game-over variant also shows the match's winner
// and does not remove itself on OK (its own screen does).
#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class PopupAlert : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Start() override;
  void OnDestroy() override;

  void OK();
  void Cancel();
  void Ignore();
  // Show and hide animations: 1 on, anything else off.
  void SetTouchBlock(int on);

 private:
  bool Answer();

  engine::NodeRef headline_, body_, line2_, ok_, cancel_, ignore_, row_, winner_, winner_image_, glow_;
  bool gameover_ = false;
  bool answered_ = false;
  shell::PopupBlur blur_;
  shell::AnimationTouchBlock block_;
};
