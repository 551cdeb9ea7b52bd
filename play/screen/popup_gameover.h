#pragma once
// The game-over popup (scene "UI_PopupGameover"): the mailbox's headline and text, the
// own avatar, a glow for a win; its OK (and the back key) hands over to the controller.
#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class PopupGameover : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Start() override;
  void OnDestroy() override;

  void MakeFrame();
  void SetTouchBlock(int active);
  void okGameover();

  engine::NodeRef glow, txt, txt2, ok, avatar, frame;
  std::string text1, text2;

 private:
  bool won_ = false;
  bool blurred_ = false;
  bool answered_ = false;
  shell::AnimationTouchBlock block_;
};
